// The forms NATJOIN_MEMORY takes: a number of bytes, or a number with K, M,
// G or T (either case, B or iB after it; powers of 1024); nothing else.
#include "rendszer/memoria.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

TEST(MemoriaTest, ReadsTheFormsOfASize) {
    const std::uint64_t K = 1024, M = K * K, G = K * M, T = K * G;
    struct Eset {
        std::string szoveg;
        bool jo;
        std::uint64_t bajt;
    };
    const std::vector<Eset> esetek = {
        {"500", true, 500},      {"1", true, 1},
        {"64k", true, 64 * K},   {"64K", true, 64 * K},
        {"64KiB", true, 64 * K}, {"64M", true, 64 * M},
        {"64MB", true, 64 * M},  {"64MiB", true, 64 * M},
        {"64mib", true, 64 * M}, {"64mb", true, 64 * M},
        {"2g", true, 2 * G},     {"1.5G", true, 3 * G / 2},
        {"0.5M", true, M / 2},   {"1T", true, T},
        {"12B", true, 12},       {"", false, 0},
        {"M", false, 0},         {"1.5", false, 0},
        {"64 M", false, 0},      {" 8M", false, 0},
        {"8M!", false, 0},       {"64Mi", false, 0},
        {"64MBB", false, 0},     {"5MB5", false, 0},
        {"1e9", false, 0},       {"-5", false, 0},
        {"12X", false, 0},       {"99999999999999999999", false, 0},
        {"16777216T", false, 0},
    };
    for (const Eset& e : esetek) {
        std::uint64_t bajt = 0;
        EXPECT_EQ(MeretetOlvas(e.szoveg, bajt), e.jo) << "\"" << e.szoveg << "\"";
        if (e.jo) {
            EXPECT_EQ(bajt, e.bajt) << "\"" << e.szoveg << "\"";
        }
    }
}
