// A CSV table too large to hold, read again: from its regular file, or from
// the copy of a file that cannot be read twice (a pipe), the rows are the
// ones loaded; a file that changed since is told, not read as another table.
#include "csv/csv_sorai.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "csv/csv_betolto.h"
#include "relation/join/sor_forras.h"
#include "rendszer/atmeneti_fajl.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/bemeneti_fajl.h"
#include "table/tabla.h"
#include "table/tabla_epito.h"

namespace {

using Sorok = std::vector<std::vector<std::string>>;

const std::string SZOVEG = "id,note\r\n1,\"a, b\"\r\n\r\n2,\"line\nend\"\r\n3,\r\n" +
                           std::string(3000, 'x') + ",\"\"\"\"\n";
const Sorok SOROK = {{"1", "a, b"}, {"2", "line\nend"}, {"3", ""}, {std::string(3000, 'x'), "\""}};

// Loads `fajl` into `tabla` within a budget of one byte: it holds no value.
void SoraitBetolt(BemenetiFajl& fajl, CsvSorai& sorai, Tabla& tabla) {
    TablaEpito epito(
        tabla, 1, [](void*) { return true; }, nullptr);
    ASSERT_FALSE(CsvTablatOlvas(&BemenetiFajl::Darab, &fajl, "t", epito, sorai.Masolat()));
    ASSERT_TRUE(tabla.Lusta());
    ASSERT_EQ(tabla.getSorokSzama(), int(SOROK.size()));
}

// The rows read again, or what went wrong.
MenetHiba Ujraolvas(const Tabla& tabla, const CsvSorai& sorai, Sorok& sorok) {
    sorok.clear();
    return SorForras(tabla, sorai).Bejar([&](int sor, const auto& cellak) {
        EXPECT_EQ(sor, int(sorok.size()));
        sorok.push_back({std::string(cellak.Cella(0)), std::string(cellak.Cella(1))});
        return true;
    });
}

TEST(CsvSoraiTest, ARegularFileIsReadAgainAndAChangeIsTold) {
    const std::string nev = ::testing::TempDir() + "natjoin_sorai_" + std::to_string(getpid());
    std::ofstream(nev, std::ios::binary) << SZOVEG;
    BemenetiFajl fajl;
    ASSERT_TRUE(fajl.Megnyit(nev));
    fajl.NyitvaTart();
    CsvSorai sorai(fajl, 1 << 20);
    EXPECT_EQ(sorai.Masolat(), nullptr);  // the file itself is read again
    Tabla tabla;
    SoraitBetolt(fajl, sorai, tabla);
    Sorok sorok;
    EXPECT_FALSE(Ujraolvas(tabla, sorai, sorok));
    EXPECT_EQ(sorok, SOROK);

    // A row more, a field less, a quote left open: the file is no longer
    // the table that was loaded.
    for (const std::string& masik : {SZOVEG + "4,y\n", SZOVEG.substr(0, 9) + "1,x\n2\n",
                                     SZOVEG.substr(0, SZOVEG.size() - 2)}) {
        SCOPED_TRACE(masik);
        std::ofstream(nev, std::ios::binary) << masik;
        const CsvSorai ujra(fajl, 1 << 20);
        EXPECT_EQ(Ujraolvas(tabla, ujra, sorok).fajta, MenetHiba::Fajta::BEMENET_OLVASAS);
        EXPECT_TRUE(ujra.Valtozott());
    }
    std::remove(nev.c_str());
}

TEST(CsvSoraiTest, APipeIsReadAgainFromItsCopy) {
    AtmenetiMappaBeallit(::testing::TempDir() + "x");
    // Held in memory, and past 16 bytes in a temporary file.
    for (std::uint64_t memoriaig : {std::uint64_t(1) << 20, std::uint64_t(16)}) {
        SCOPED_TRACE(memoriaig);
        int cso[2];
        ASSERT_EQ(pipe(cso), 0);
        ASSERT_EQ(write(cso[1], SZOVEG.data(), SZOVEG.size()), ssize_t(SZOVEG.size()));
        close(cso[1]);
        BemenetiFajl fajl;
        ASSERT_TRUE(fajl.Megnyit("/dev/fd/" + std::to_string(cso[0])));
        close(cso[0]);
        fajl.NyitvaTart();
        CsvSorai sorai(fajl, memoriaig);
        ASSERT_NE(sorai.Masolat(), nullptr);
        Tabla tabla;
        SoraitBetolt(fajl, sorai, tabla);
        EXPECT_EQ(sorai.Masolat()->Sajat() != nullptr, memoriaig == 16);
        Sorok sorok;
        EXPECT_FALSE(Ujraolvas(tabla, sorai, sorok));
        EXPECT_EQ(sorok, SOROK);
    }
}

}  // namespace
