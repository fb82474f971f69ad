// Loading a Relacio, finding tables by name, and the fatal path of loading.
#include "relation/relacio.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "relation/diagnosztika/uzenetek.h"
#include "segito.h"

namespace {

// The input holds a join header and three tables separated by blank lines, two of them named A.
// TablaSzam gives the index of the last table with that name, matches case-sensitively, and
// otherwise answers -100. The three result lists are still empty after loading.
TEST(RelacioTest, LoadsNamesAndTables) {
    auto relacio = Betolt("join(A, B)\nA(x int)\n1\n\nB(y int)\n2\n\nA(z int)\n3\n");
    EXPECT_EQ(Elemei(relacio->getJoinTablak()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(relacio->getTablakSzama(), 3);
    EXPECT_EQ(relacio->getTablak().Elemszam(), 3);
    EXPECT_EQ(relacio->TablaSzam("A"), 2) << "the last table of a name wins";
    EXPECT_EQ(relacio->TablaSzam("B"), 1);
    EXPECT_EQ(relacio->TablaSzam("a"), -100);
    EXPECT_EQ(relacio->TablaSzam("C"), -100);
    EXPECT_EQ(relacio->getAzonosAttribok().Elemszam(), 0);
    EXPECT_EQ(relacio->getEredmenyAttribok().Elemszam(), 0);
    EXPECT_EQ(relacio->getEredmenyTipusok().Elemszam(), 0);
}

TEST(RelacioTest, AHeaderWithoutBlocksLoadsNoTable) {
    auto relacio = Betolt("join(A, B)\n\n\n");
    EXPECT_EQ(relacio->getTablakSzama(), 0);
    EXPECT_EQ(relacio->TablaSzam("A"), -100);
}

// VegzetesUzenete turns the fatal exit into an exception and returns what was printed. A missing
// or unclosed join header gives HELYTELEN_JOIN, and a path that cannot be read as a file gives
// FAJL_MEGNYITAS_HIBA.
TEST(RelacioTest, FatalConditionsOfLoading) {
    struct Eset {
        std::string bemenet;
        std::string uzenet;
    };
    const Eset esetek[] = {
        {"", HELYTELEN_JOIN},
        {"join\nA\n1\n", HELYTELEN_JOIN},
        {"join(A, B\nA\n1\n", HELYTELEN_JOIN},
    };
    for (const Eset& eset : esetek) {
        SCOPED_TRACE(eset.bemenet);
        EXPECT_EQ(VegzetesUzenete([&] { Betolt(eset.bemenet); }), eset.uzenet);
    }
    EXPECT_EQ(VegzetesUzenete([] { Relacio r("no/such/file.txt"); }), FAJL_MEGNYITAS_HIBA);
    EXPECT_EQ(VegzetesUzenete([] { Relacio r("."); }), FAJL_MEGNYITAS_HIBA)
        << "a folder is not a readable input";
}

}  // namespace
