// The progress line's text: the amounts on one scale, and a line that never
// passes the width it is given, however long its parts.
#include "rendszer/haladas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(HaladasTest, TheLineFitsItsWidth) {
    const char* const VAGAS = "cutting the tables into parts";
    struct Eset {
        const char* fazis;
        std::uint64_t kesz, osszes;
        const char* egyseg;
        std::uint64_t bajtok;
        double sebesseg;
        int szelesseg;
        std::string vart;
    };
    const std::vector<Eset> esetek = {
        // A right-hand table of 10 million rows: 81 characters in all.
        {VAGAS, 12500000, 20000000, "rows", 0, 5.5e6, 81,
         "natjoin: cutting the tables into parts: 12.5 M of 20.0 M rows (62%), 5.5 M rows/s"},
        {VAGAS, 12500000, 20000000, "rows", 0, 5.5e6, 79,
         "natjoin: cutting the tables into parts: 12.5 M of 20.0 M rows (62%)"},
        {VAGAS, 12500000, 20000000, "rows", 0, 5.5e6, 60,
         "cutting the tables into parts: 12.5 M of 20.0 M rows (62%)"},
        {VAGAS, 12500000, 20000000, "rows", 0, 5.5e6, 52,
         "cutting the tables into parts: 12.5 M of 20.0 M rows"},
        {VAGAS, 12500000, 20000000, "rows", 0, 5.5e6, 20, "cutting the tables i"},
        {VAGAS, 12500000, 20000000, "rows", 0, 5.5e6, 0, ""},
        // A count below the scale of its total takes the total's.
        {VAGAS, 458752, 7600000, "rows", 0, 0, 200,
         "natjoin: cutting the tables into parts: 0.5 M of 7.6 M rows (6%)"},
        {"reading the input", 3u << 20, std::uint64_t(5) << 30, "bytes", 0, 300 << 20, 200,
         "natjoin: reading the input: 0.0 GiB of 5.0 GiB (0%), 300 MiB/s"},
        {"reading the input", 185u << 20, 233u << 20, "bytes", 0, 0, 200,
         "natjoin: reading the input: 185 MiB of 233 MiB (79%)"},
        {"reading the input", 185u << 20, 0, "bytes", 0, 0, 200,
         "natjoin: reading the input: 185 MiB"},
        // The result: the rows it follows, the bytes written beside them, their rate.
        {"writing the result", 4500000, 10000000, "rows", std::uint64_t(1) << 31, 250 << 20, 200,
         "natjoin: writing the result: 4.5 M of 10.0 M rows (45%), 2.0 GiB, 250 MiB/s"},
        {"writing the result", 4500000, 10000000, "rows", std::uint64_t(1) << 31, 250 << 20, 62,
         "natjoin: writing the result: 4.5 M of 10.0 M rows (45%)"},
        // A count past its total (a total that was an estimate) says 100%.
        {"joining the parts", 33, 32, "parts", 0, 0, 200,
         "natjoin: joining the parts: 33 of 32 parts (100%)"},
    };
    for (const Eset& e : esetek) {
        const std::string sor =
            HaladasSzoveg(e.fazis, e.kesz, e.osszes, e.egyseg, e.bajtok, e.sebesseg, e.szelesseg);
        EXPECT_EQ(sor, e.vart) << e.szelesseg;
        EXPECT_LE(sor.size(), std::size_t(e.szelesseg > 0 ? e.szelesseg : 0));
    }
}
