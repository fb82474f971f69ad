// The result schema of a pair: common names, result names and result types.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "segito.h"

namespace {

using Szavak = std::vector<std::string>;

// The schema calls are made one at a time here to show what each adds: common names, then result
// names, then result types, then the same calls repeated.
TEST(EredmenySemaTest, WorkedExampleStepByStep) {
    auto r = Betolt(
        "join(A, B)\nA(x int, y char(10), z int)\n1,'a',2\n\n"
        "B(z int, w char(10), y char(10))\n2,'b','a'\n");
    // The common names come back as one string, each led by a space, in A's column order; the
    // result-name list is not touched yet.
    EXPECT_EQ(r->AzonosAttrib(0, 1), " y z");
    EXPECT_EQ(Elemei(r->getAzonosAttribok()), (Szavak{"y", "z"})) << "in A's order";
    EXPECT_EQ(r->getEredmenyAttribok().Elemszam(), 0);

    // Result names are A's columns followed by B's columns that are not common: A has x y z and B
    // adds only w.
    EXPECT_EQ(r->EredmenyAttrib(0, 1), " x y z w");
    EXPECT_EQ(Elemei(r->getEredmenyAttribok()), (Szavak{"x", "y", "z", "w"}));
    EXPECT_EQ(r->getEredmenyTipusok().Elemszam(), 0);

    r->EredmenyTipus(0, 1, 1);
    // Each result name takes its type from where it was taken: x, y and z from A, and w from B.
    EXPECT_EQ(Elemei(r->getEredmenyTipusok()), (Szavak{"int", "char(10)", "int", "char(10)"}));
    EXPECT_EQ(Elemei(r->getAzonosAttribok()), (Szavak{"y", "z"}));

    // A second call adds y and z again instead of rebuilding the common list.
    r->AzonosAttrib(0, 1);
    EXPECT_EQ(Elemei(r->getAzonosAttribok()), (Szavak{"y", "z", "y", "z"}))
        << "the list is only appended to";
    r->EredmenyTipus(0, 1, 1);
    EXPECT_EQ(r->getEredmenyTipusok().Elemszam(), 4) << "the type list is replaced";

    // A stored char value comes back with its quotes.
    EXPECT_EQ(r->ElemetLekerdez(1, 0, 2), "'a'");
}

TEST(EredmenySemaTest, PairsOfTables) {
    struct Eset {
        const char* neve;
        std::string tablak;
        std::string kozosek;
        Szavak azonos;
        Szavak attribok;
        Szavak tipusok;
    };
    // A string of "-1" marks a pair with no common name; a shared name whose types differ keeps
    // A's type.
    const Eset esetek[] = {
        {"no common attribute",
         "A(x int)\n1\n\nB(w char(10))\n'a'\n",
         "-1",
         {},
         {"x", "w"},
         {"int", "char(10)"}},
        {"all attributes common",
         "A(x int, y char(10))\n1,'a'\n\nB(y char(10), x int)\n'a',1\n",
         " x y",
         {"x", "y"},
         {"x", "y"},
         {"int", "char(10)"}},
        {"one column each, shared", "A(x int)\n1\n\nB(x int)\n1\n", " x", {"x"}, {"x"}, {"int"}},
        {"one column each, apart",
         "A(x int)\n1\n\nB(y int)\n1\n",
         "-1",
         {},
         {"x", "y"},
         {"int", "int"}},
        {"differing types keep A's",
         "A(x int)\n1\n\nB(x char(10))\n'1'\n",
         " x",
         {"x"},
         {"x"},
         {"int"}},
    };
    for (const Eset& eset : esetek) {
        SCOPED_TRACE(eset.neve);
        auto r = Betolt("join(A, B)\n" + eset.tablak);
        EXPECT_EQ(r->AzonosAttrib(0, 1), eset.kozosek);
        r->EredmenyAttrib(0, 1);
        r->EredmenyTipus(0, 1, 1);
        EXPECT_EQ(Elemei(r->getAzonosAttribok()), eset.azonos);
        EXPECT_EQ(Elemei(r->getEredmenyAttribok()), eset.attribok);
        EXPECT_EQ(Elemei(r->getEredmenyTipusok()), eset.tipusok);
    }
}

// A table joined with itself shares every column, so the result is its own schema once.
TEST(EredmenySemaTest, ATableWithItself) {
    auto r = Betolt("join(T, T)\nT(a int, b char)\n1,'x'\n");
    r->AzonosAttrib(0, 0);
    r->EredmenyAttrib(0, 0);
    r->EredmenyTipus(0, 0, 0);
    EXPECT_EQ(Elemei(r->getAzonosAttribok()), (Szavak{"a", "b"}));
    EXPECT_EQ(Elemei(r->getEredmenyAttribok()), (Szavak{"a", "b"}));
    EXPECT_EQ(Elemei(r->getEredmenyTipusok()), (Szavak{"int", "char"}));
}

}  // namespace
