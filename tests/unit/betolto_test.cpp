/*
 * Checks Betolto's two reads on a text held in memory: FejlecetOlvas takes the join header's list
 * of table names, then repeated KovetkezoBlokk calls hand back each table block as one text.
 * FejlecetBetolt makes these calls in that order and gathers both results. The cases pin down how
 * names are split and trimmed, when a header counts as cut short, and how line ends, blank lines,
 * spaces and quotes shape a block's text.
 */
#include "relation/betoltes/betolto.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// What one load yields: whether the header read succeeded, the names it found, and the texts of
// the blocks that followed, in order.
struct Betoltve {
    bool fejlecRendben;
    std::vector<std::string> nevek;
    std::vector<std::string> szovegek;
};

Betoltve FejlecetBetolt(const std::string& bemenet) {
    Betolto betolto(bemenet.data(), bemenet.size());
    Lista<std::string> nevek;
    Betoltve eredmeny;
    eredmeny.fejlecRendben = betolto.FejlecetOlvas(nevek);
    for (int i = 0; i < nevek.Elemszam(); ++i) eredmeny.nevek.push_back(nevek.Lekerdez(i));
    std::string szoveg;
    // Blocks are asked for only after a good header, so a failed header leaves szovegek empty; the
    // loop stops at the first false from KovetkezoBlokk.
    while (eredmeny.fejlecRendben && betolto.KovetkezoBlokk(szoveg)) {
        eredmeny.szovegek.push_back(szoveg);
    }
    return eredmeny;
}

using Szavak = std::vector<std::string>;

TEST(BetoltoTest, JoinHeaderNameLists) {
    struct Eset {
        std::string fejlec;
        Szavak nevek;
    };
    // The first parenthesised list is the one read, whatever comes before it. Commas split it,
    // spaces vanish from names while tabs, CR and LF stay, and a trailing comma adds an empty name
    // only when something follows it: join(A,) gives A, but join(A, ) gives A and an empty name.
    const Eset esetek[] = {
        {"join()", {}},
        {"join( )", {""}},
        {"join(A,)", {"A"}},
        {"join(A, )", {"A", ""}},
        {"join(A,,B)", {"A", "", "B"}},
        {"join(Ta ble , B)", {"Table", "B"}},
        {"join(a\tb, c\rd)", {"a\tb", "c\rd"}},
        {"anything\nat all (x)\njoin(A, B)", {"x"}},
        {"join(A,\nB)", {"A", "\nB"}},
    };
    for (const Eset& eset : esetek) {
        SCOPED_TRACE(eset.fejlec);
        // A line end is added so that each header here is complete.
        Betoltve b = FejlecetBetolt(eset.fejlec + "\n");
        EXPECT_TRUE(b.fejlecRendben);
        EXPECT_EQ(b.nevek, eset.nevek);
    }
}

// A header with no opening or no closing parenthesis fails, even when table lines follow it.
TEST(BetoltoTest, JoinHeaderCutShort) {
    for (const char* bemenet :
         {"", "join", "join\n\nT\n1\n", "join(", "join(A, B", "join(A, B\n\nT\n1\n"}) {
        SCOPED_TRACE(bemenet);
        EXPECT_FALSE(FejlecetBetolt(bemenet).fejlecRendben);
    }
}

TEST(BetoltoTest, CutsBlocksIntoTableTexts) {
    struct Eset {
        const char* neve;
        std::string bemenet;
        Szavak szovegek;
    };
    // A line end becomes a space and a block ends in "| ": T(a int) then 5 with no final line end
    // gives "T(a int) 5 | ", and one final line end adds one more space before the bar. A line of
    // spaces does not end a block, so B's lines join A's.
    const Eset esetek[] = {
        {"the fruit and shop example",
         "join(Fruit, Shop)\nFruit(name text, qty int)\n'red apple', 3\n'pear',5\n\n"
         "Shop(name text, city text)\n'red apple','Big Town'\n",
         {"Fruit(name text, qty int) 'red apple',3 'pear',5    | ",
          "Shop(name text, city text) 'red apple','Big Town'  | "}},
        {"CR LF line ends",
         "join(Fruit, Shop)\r\nFruit(name text, qty int)\r\n'red apple', 3\r\n'pear',5\r\n\r\n"
         "Shop(name text, city text)\r\n'red apple','Big Town'\r\n",
         {"Fruit(name text, qty int) 'red apple',3 'pear',5    | ",
          "Shop(name text, city text) 'red apple','Big Town'  | "}},
        {"many blank lines count as one",
         "join(A)\n\n\n\nA(x int)\n1\n\n\n\nB(y int)\n2\n\n\n",
         {"A(x int) 1    | ", "B(y int) 2    | "}},
        {"a line of spaces is not a blank line",
         "join(A)\nA(x int)\n1\n   \nB(y int)\n2\n",
         {"A(x int) 1  B(yint) 2  | "}},
        {"a space after the join header's )", "join(A) \nA(x int)\n1\n", {"  A(xint) 1  | "}},
        {"a block on the join header's own line", "join(A)A(x int)\n1", {"A(x int) 1 | "}},
        {"no line end at the end", "join(T)\nT(a int)\n5", {"T(a int) 5 | "}},
        {"one line end at the end", "join(T)\nT(a int)\n5\n", {"T(a int) 5  | "}},
        {"a blank line at the end", "join(T)\nT(a int)\n5\n\n", {"T(a int) 5    | "}},
        {"a header without rows",
         "join(T)\nT(a int)\n\nU(b int)\n1\n",
         {"T(a int)    | ", "U(b int) 1  | "}},
        {"spaces outside quotes vanish",
         "join(T)\nT(a int, b char)\n1 2 , ' x y '\n",
         {"T(a int, b char) 12,' x y '  | "}},
        {"a quote left open keeps spaces on the next lines of the block",
         "join(T)\nT(s char)\n'a b\nc d'\ne f\n\nU(s char)\n'g h'\n",
         {"T(s char) 'a b c d' ef    | ", "U(s char) 'g h'  | "}},
        {"quotes in the header line do not open",
         "join(T)\nT(s char, 'q int)\n1 2\n",
         {"T(s char, 'q int) 12  | "}},
        {"tabs and lone carriage returns are ordinary",
         "join(T)\nT(a\tb int)\n1\t2\r3\r\r\n",
         {"T(a\tb int) 1\t2\r3\r  | "}},
        {"bytes above 0x7F and NUL are ordinary",
         "join(T)\nT(s char)\n'\xC3\xA1\0b'\n"s,
         {"T(s char) '\xC3\xA1\0b'  | "s}},
        {"no blocks", "join(A, B)\n\n\n", {}},
    };
    for (const Eset& eset : esetek) {
        SCOPED_TRACE(eset.neve);
        Betoltve b = FejlecetBetolt(eset.bemenet);
        ASSERT_TRUE(b.fejlecRendben);
        EXPECT_EQ(b.szovegek, eset.szovegek);
    }
}

}  // namespace
