/*
 * Checks Zsak, a bag that counts how often each string was inserted. Elemek lists the distinct
 * values in first-insertion order, each preceded by a space, and Elemek(n) lists only those whose
 * count is exactly n; when nothing qualifies both give "-1".
 */
#include "containers/zsak.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ZsakTest, EmptyBag) {
    Zsak zsak;
    EXPECT_FALSE(zsak.Van("a"));
    EXPECT_EQ(zsak.Indexe("a"), 0);
    EXPECT_EQ(zsak.Elemszam("a"), 0);
    EXPECT_EQ(zsak.Elemek(), "-1");
    EXPECT_EQ(zsak.Elemek(1), "-1");
}

TEST(ZsakTest, CountsOccurrencesInOrderOfFirstInsertion) {
    Zsak zsak;
    for (const char* e : {"p", "q", "p", "r", "r", "r"}) zsak.Betesz(e);
    EXPECT_EQ(zsak.Indexe("q"), 1);
    EXPECT_EQ(zsak.Indexe("missing"), 0);
    EXPECT_EQ(zsak.Elemszam("p"), 2);
    EXPECT_EQ(zsak.Elemszam("r"), 3);
    EXPECT_EQ(zsak.Elemek(), " p q r");
    EXPECT_EQ(zsak.Elemek(1), " q");
    EXPECT_EQ(zsak.Elemek(2), " p") << "a greater count does not qualify";
    EXPECT_EQ(zsak.Elemek(3), " r");
    EXPECT_EQ(zsak.Elemek(0), "-1");
    EXPECT_EQ(zsak.Elemek(-1), "-1");
    // Index 1 holds "q" by first insertion, so its count goes from 1 to 2 and it joins "p" in
    // Elemek(2).
    zsak.DarabotNovel(1);
    EXPECT_EQ(zsak.Elemek(2), " p q");
}

TEST(ZsakTest, ValuesCompareAsExactBytes) {
    Zsak zsak;
    for (const char* e : {"a", "A", "a ", " a"}) zsak.Betesz(e);
    // All four values are distinct with count 1, so they render as " a", " A", " a " and "  a"
    // joined together.
    EXPECT_EQ(zsak.Elemek(1), " a A a   a");
}

TEST(ZsakTest, RenderingsOfTheEmptyStringAndOfMinusOne) {
    Zsak ures;
    ures.Betesz("");
    // The empty string renders as a lone space, and a stored "-1" keeps its leading space, which
    // tells it apart from the bare "-1" meaning no match.
    EXPECT_EQ(ures.Elemek(), " ");
    EXPECT_EQ(ures.Elemek(1), " ");

    Zsak minusz;
    minusz.Betesz("-1");
    EXPECT_EQ(minusz.Elemek(), " -1");
}

}  // namespace
