/*
 * Checks the lookup queries of Tabla on tables built by Epit from text: column position by name,
 * the attribute text, single cells and whole columns, and whether results are independent copies.
 * Name lookup matches case exactly and gives -1 for unknown or empty names. When a name repeats,
 * the last column with it is returned, and wide tables must give the same answer in copies and
 * after a move.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "segito.h"
#include "table/tabla.h"

namespace {

TEST(TablaLekerdezesTest, ColumnPositionsByName) {
    struct Eset {
        std::string szoveg;
        std::string nev;
        int pozicio;
    };
    // In "T(a int, b int, a int)" the name "a" appears at positions 0 and 2, and the expected
    // answer is 2.
    const Eset esetek[] = {
        {"Item(id int, label char(12)) 1,'a'  |", "id", 0},
        {"Item(id int, label char(12)) 1,'a'  |", "label", 1},
        {"Item(id int, label char(12)) 1,'a'  |", "ID", -1},
        {"Item(id int, label char(12)) 1,'a'  |", "", -1},
        {"T(a int, b int, a int) 1,2,3  |", "a", 2},
        {"T(x int) 1  |", "x", 0},
    };
    for (const Eset& eset : esetek) {
        SCOPED_TRACE(eset.szoveg + " / " + eset.nev);
        EXPECT_EQ(Epit(eset.szoveg).OszlopIndex(eset.nev), eset.pozicio);
    }
}

TEST(TablaLekerdezesTest, AttributeText) {
    // Each attribute name is preceded by one space, so a default table yields the empty string.
    EXPECT_EQ(Epit("Item(id int, label char(12)) 1,'a'  |").getAttrib(), " id label");
    EXPECT_EQ(Epit("T(x int) 1  |").getAttrib(), " x");
    EXPECT_EQ(Tabla().getAttrib(), "");
    EXPECT_EQ(Tabla().OszlopIndex("x"), -1);
}

// Only a type text beginning with a lowercase 'i' reads the unquoted values.
TEST(TablaLekerdezesTest, TheTypeTextChoosesTheList) {
    Tabla tabla = Epit("T(a integer, b Int, c char) 7,'x','y' 8,'u','v'  |");
    EXPECT_EQ(tabla.ElemetKerdez(1, 0), "8");
    EXPECT_EQ(tabla.ElemetKerdez(1, 1), "'u'");
    EXPECT_EQ(tabla.ElemetKerdez(0, 2), "'y'");
    // A column is rendered as its cells in row order, each preceded by a space.
    EXPECT_EQ(tabla.getOszlop(0), " 7 8");
    EXPECT_EQ(tabla.getOszlop(1), " 'x' 'u'");
    for (int oszlop = 0; oszlop < 3; ++oszlop) EXPECT_TRUE(tabla.OszlopRendben(oszlop));

    // The quoted 'q' in an int column is left out of the column text, and it is what makes the
    // column report not in order.
    Tabla vegyes = Epit("T(n int) 1 'q' 2  |");
    EXPECT_EQ(vegyes.getOszlop(0), " 1 2");
    EXPECT_FALSE(vegyes.OszlopRendben(0));
}

TEST(TablaLekerdezesTest, ResultsAreCopies) {
    Tabla tabla = Epit("T(s char(9)) 'wing nut'  |");
    std::string cella = tabla.ElemetKerdez(0, 0);
    cella += "x";
    EXPECT_EQ(tabla.ElemetKerdez(0, 0), "'wing nut'");
    Lista<std::string> nevek = tabla.Attrib();
    nevek.Betesz("extra");
    // Adding to the returned list leaves the table's own one attribute in place.
    EXPECT_EQ(tabla.Attrib().Elemszam(), 1);
}

}  // namespace

namespace {

// Wide tables look names up through an index; it must agree with a plain
// scan (the last column of a name wins), also in copies and after moves.
TEST(TablaLekerdezesTest, WideTablesFindTheLastColumnOfAName) {
    std::string szoveg = "W(";
    std::vector<std::string> nevek;
    // i % 23 repeats names, so n0 sits at 0, 23 and 46 and is expected at 46, while n23 and n24
    // never occur and give -1.
    for (int i = 0; i < 60; ++i) {
        nevek.push_back("n" + std::to_string(i % 23));
        szoveg += (i ? ", " : "") + nevek.back() + " int";
    }
    szoveg += ")  |";
    Tabla eredeti = Epit(szoveg);
    Tabla masolat(eredeti);
    // The copy is taken before the move, so both the copy and the moved-to table must keep a
    // working index.
    Tabla athelyezett(std::move(eredeti));
    for (const Tabla* tabla : {&masolat, &athelyezett}) {
        for (int n = 0; n < 25; ++n) {
            const std::string nev = "n" + std::to_string(n);
            int vart = -1;
            for (int i = 0; i < 60; ++i) {
                if (nevek[i] == nev) vart = i;
            }
            EXPECT_EQ(tabla->OszlopIndex(nev), vart) << nev;
        }
    }
}

}  // namespace
