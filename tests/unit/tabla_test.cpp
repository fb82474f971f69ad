/*
 * Checks how Tabla parses a text of a name, a parenthesised list of attribute name and type pairs,
 * rows of comma-separated values and a closing bar, and when Teljes reports the text complete.
 * Cellai flattens a table into strings through ElemetKerdez so whole tables can be compared at
 * once. Table-driven cases list the expected name, attribute names, type texts and cells. Further
 * tests cover values filed against their column type, texts cut short, every prefix of one text,
 * and deep copies.
 */
#include "table/tabla.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "segito.h"

namespace {

using Sorok = std::vector<std::vector<std::string>>;

// Reads every row and column through ElemetKerdez, so a cell that cannot be returned makes the
// comparison throw.
Sorok Cellai(const Tabla& tabla) {
    Sorok sorok;
    for (int s = 0; s < tabla.getSorokSzama(); ++s) {
        sorok.emplace_back();
        for (int o = 0; o < tabla.getOszlopokSzama(); ++o) {
            sorok.back().push_back(tabla.ElemetKerdez(s, o));
        }
    }
    return sorok;
}

// One parse case: the input text, the expected name, attribute names, type texts and cell rows.
struct ElemzesEset {
    std::string szoveg;
    std::string nev;
    std::vector<std::string> attrib;
    std::vector<std::string> tipus;
    Sorok sorok;
};

// Texts that follow the grammar: the whole table is checked.
const ElemzesEset TELJES_ESETEK[] = {
    {"Item(id int, label char(12)) 1,'hex bolt' 2,'wing nut'    | ",
     "Item",
     {"id", "label"},
     {"int", "char(12)"},
     {{"1", "'hex bolt'"}, {"2", "'wing nut'"}}},
    {"result(id int, label char(12), qty int) 1,'hex bolt',15 2,'wing nut',40  |",
     "result",
     {"id", "label", "qty"},
     {"int", "char(12)", "int"},
     {{"1", "'hex bolt'", "15"}, {"2", "'wing nut'", "40"}}},
    {"My Items (n int) 5  |", "MyItems", {"n"}, {"int"}, {{"5"}}},
    {"(n int) 5  |", "", {"n"}, {"int"}, {{"5"}}},
    {"T(n int) 5 6  |", "T", {"n"}, {"int"}, {{"5"}, {"6"}}},
    {"T(   a   int,   b   int ) 1,2  |", "T", {"a", "b"}, {"int", "int "}, {{"1", "2"}}},
    {"T(a int , b int) 1,2  |", "T", {"a", "b"}, {"int ", "int"}, {{"1", "2"}}},
    {"T(n int)    |", "T", {"n"}, {"int"}, {}},
    {"T(a int, b int) 1,2,3 4  |", "T", {"a", "b"}, {"int", "int"}, {{"1", "2"}, {"3", "4"}}},
    {"T(s char(9)) 'a, b c'  |", "T", {"s"}, {"char(9)"}, {{"'a, b c'"}}},
    {"T(a int, b int, c int) 1,2,3 4    |",
     "T",
     {"a", "b", "c"},
     {"int", "int", "int"},
     {{"1", "2", "3"}, {"4", "", ""}}},
    {"T(a int, b int) 1 |  |", "T", {"a", "b"}, {"int", "int"}, {{"1", "|"}}},
    {"T(a int) ,  |", "T", {"a"}, {"int"}, {{""}}},
    {"T(a\tb int) x\ty  |", "T", {"a\tb"}, {"int"}, {{"x\ty"}}},
    {"T(s char) 'it''s' 'x'  |", "T", {"s"}, {"char"}, {{"'it''s'"}, {"'x'"}}},
};

// Notable cases: spaces in the name are dropped ("My Items" gives "MyItems"), a space before a
// comma stays in the type text ("int "), surplus values flow into the next row ("1,2,3 4" gives
// two rows), a short row is padded with empty cells, "1 |  |" takes the first bar as a value, and
// a doubled quote stays inside a quoted value.
TEST(TablaTest, ParsesTextsThatFollowTheGrammar) {
    for (const ElemzesEset& eset : TELJES_ESETEK) {
        SCOPED_TRACE(eset.szoveg);
        Tabla tabla = Epit(eset.szoveg);
        EXPECT_EQ(tabla.getNev(), eset.nev);
        EXPECT_EQ(Elemei(tabla.Attrib()), eset.attrib);
        EXPECT_EQ(Elemei(tabla.getTipus()), eset.tipus);
        EXPECT_EQ(tabla.getOszlopokSzama(), int(eset.attrib.size()));
        EXPECT_TRUE(tabla.Teljes());
        EXPECT_EQ(Cellai(tabla), eset.sorok);
    }
}

TEST(TablaTest, FilesValuesByTheirFirstCharacterNotByTheType) {
    // 'q' starts with a quote and 7 does not, so each lands in the list the other column reads;
    // column 0 then has no value for row 0 and the lookup throws out_of_range.
    Tabla tabla = Epit("T(n int, s char(5)) 'q',7  |");
    EXPECT_TRUE(tabla.Teljes());
    EXPECT_EQ(tabla.getSorokSzama(), 1);
    EXPECT_FALSE(tabla.OszlopRendben(0)) << "a quoted value in an int column";
    EXPECT_FALSE(tabla.OszlopRendben(1)) << "an unquoted value in a char column";
    EXPECT_THROW(tabla.ElemetKerdez(0, 0), std::out_of_range);
}

// Texts outside the grammar: the table is incomplete, keeps the name read so
// far, and stays copyable.
TEST(TablaTest, ReportsTextsCutShortAsIncomplete) {
    struct Eset {
        std::string szoveg;
        std::string nev;
    };
    // "Ta ble" already yields the name "Table" with the space dropped, and an unclosed quote
    // swallows the bar, so neither of the last two texts ever closes.
    const Eset esetek[] = {
        {"", ""},
        {"Ta ble", "Table"},
        {"T(", "T"},
        {"T(a", "T"},
        {"T(a ", "T"},
        {"T(a int", "T"},
        {"T(a int)", "T"},
        {"T(a int) 5", "T"},
        {"T(a int) 5 ", "T"},
        {"T(a int, b int) 1,2 3 |", "T"},
        // A comma ends a type text even inside parentheses, so this header never closes.
        {"T(d decimal(10,2)) 5  |", "T"},
        {"T(s char) 'abc  |", "T"},
        {"T(s char) 'a' 'b  | ", "T"},
    };
    for (const Eset& eset : esetek) {
        SCOPED_TRACE(eset.szoveg);
        Tabla tabla = Epit(eset.szoveg);
        EXPECT_FALSE(tabla.Teljes());
        EXPECT_EQ(tabla.getNev(), eset.nev);
        // The copy must keep the column count equal to the sizes of both the attribute and the
        // type lists, even for a half-read table.
        Tabla masolat(tabla);
        EXPECT_EQ(masolat.getOszlopokSzama(), tabla.getOszlopokSzama());
        EXPECT_EQ(masolat.Attrib().Elemszam(), tabla.getOszlopokSzama());
        EXPECT_EQ(masolat.getTipus().Elemszam(), tabla.getOszlopokSzama());
    }
}

// Every proper prefix of a valid text that lacks the closing bar is
// incomplete; run under the address sanitizer this also shows the parser
// never reads past the end.
TEST(TablaTest, EveryPrefixWithoutTheBarIsIncomplete) {
    const std::string teljes =
        "Emp(id int, name char(20), dept int) 1,'Kiss, Anna',10 "
        "2,'Nagy Bela',20 3,'''',10    | ";
    // Prefixes of length up to bar lack the final bar; every longer one contains it, including the
    // one without the trailing space.
    const std::size_t bar = teljes.find_last_of('|');
    for (std::size_t hossz = 0; hossz <= teljes.size(); ++hossz) {
        SCOPED_TRACE(hossz);
        Tabla tabla = Epit(teljes.substr(0, hossz));
        EXPECT_EQ(tabla.Teljes(), hossz > bar);
    }
    EXPECT_EQ(
        Cellai(Epit(teljes)),
        (Sorok{{"1", "'Kiss, Anna'", "10"}, {"2", "'Nagy Bela'", "20"}, {"3", "''''", "10"}}));
}

TEST(TablaTest, CopiesAndAssignmentsAreDeep) {
    Tabla masolat;
    {
        // eredeti is destroyed at the end of this block, so masolat still reading the cells
        // afterwards shows the assignment did not share storage with it.
        Tabla eredeti = Epit("T(a int, b char) 1,'x' 2,'y'  |");
        masolat = eredeti;
        Tabla masodik(eredeti);
        EXPECT_EQ(Cellai(masodik), (Sorok{{"1", "'x'"}, {"2", "'y'"}}));
    }
    EXPECT_EQ(masolat.getNev(), "T");
    EXPECT_EQ(Cellai(masolat), (Sorok{{"1", "'x'"}, {"2", "'y'"}}));

    // Copying a default-constructed table must also work and yield zero rows, zero columns and an
    // empty name.
    Tabla ures;
    Tabla uresMasolat(ures);
    EXPECT_EQ(uresMasolat.getOszlopokSzama(), 0);
    EXPECT_EQ(uresMasolat.getSorokSzama(), 0);
    EXPECT_EQ(uresMasolat.getNev(), "");
}

}  // namespace
