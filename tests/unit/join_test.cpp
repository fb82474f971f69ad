// The join driver: passes, bookkeeping, results and its fatal messages.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "relation/diagnosztika/uzenetek.h"
#include "relation/futas.h"
#include "rendszer/memoria.h"
#include "rendszer/szalak.h"
#include "segito.h"

namespace {

using Szavak = std::vector<std::string>;

const char EMP_DEPT_PROJ[] =
    "Emp(id int, name char, dept int)\n1,'Ann',10\n2,'Bob',20\n3,'Cid',10\n\n"
    "Dept(dept int, city char)\n10,'Pecs'\n20,'Eger'\n\n"
    "Proj(dept int, city char, budget int)\n10,'Pecs',500\n10,'Eger',700\n20,'Eger',900\n";

// The table a whole run of `bemenet` writes after the input's copy.
std::string Utolso(const std::string& bemenet) {
    const FutasKimenete futas = Futtatva(bemenet);
    EXPECT_EQ(futas.uzenet, "(no error)");
    return futas.eredmeny;
}

// The last pass is written as it is made, not stored: the tables are the
// input's and the results stored before it.
TEST(JoinTest, TwoTablesOnOneAttribute) {
    const std::string bemenet = std::string("join(Emp, Dept)\n") + EMP_DEPT_PROJ;
    EXPECT_EQ(Utolso(bemenet),
              "result(id int, name char, dept int, city char)\n"
              "1 'Ann' 10 'Pecs' \n2 'Bob' 20 'Eger' \n3 'Cid' 10 'Pecs' \n");
    auto r = Betolt(bemenet);
    r->Join();
    EXPECT_EQ(Elemei(r->getJoinTablak()), (Szavak{"result"}));
    EXPECT_EQ(r->getTablakSzama(), 3);
    EXPECT_EQ(r->getTablak().Elemszam(), 3);
    EXPECT_EQ(Elemei(r->getAzonosAttribok()), (Szavak{"dept"}));
}

TEST(JoinTest, ThreeTablesReplaceTheEarlierResult) {
    const std::string bemenet = std::string("join(Emp, Dept, Proj)\n") + EMP_DEPT_PROJ;
    EXPECT_EQ(Utolso(bemenet),
              "result(id int, name char, dept int, city char, budget int)\n"
              "1 'Ann' 10 'Pecs' 500 \n2 'Bob' 20 'Eger' 900 \n3 'Cid' 10 'Pecs' 500 \n");
    auto r = Betolt(bemenet);
    r->Join();
    EXPECT_EQ(Elemei(r->getJoinTablak()), (Szavak{"result"}));
    EXPECT_EQ(r->getTablakSzama(), 4);
    EXPECT_EQ(r->TablaSzam("result"), 3);
    EXPECT_EQ(Kiiras(r->getTablak().LekerdezRef(3)),
              "result(id int, name char, dept int, city char)\n"
              "1 'Ann' 10 'Pecs' \n2 'Bob' 20 'Eger' \n3 'Cid' 10 'Pecs' \n");
    EXPECT_EQ(Elemei(r->getAzonosAttribok()), (Szavak{"dept", "city"}));
}

// A left table large enough to be looked up in two halves at once: every row
// still finds its own partner, whichever half it is in, and rows without one
// drop out in both halves.
TEST(JoinTest, ALargeLeftTableFindsEveryPartner) {
    const int n = 150001;
    std::string bemenet = "join(A, B)\nA(k int, v int)\n";
    for (int i = 0; i < n; ++i) bemenet += std::to_string(i) + "," + std::to_string(2 * i) + "\n";
    bemenet += "\nB(k int, w char)\n";
    // B in another order, without the multiples of 7.
    for (int j = 0; j < n; ++j) {
        const int i = static_cast<int>((static_cast<long long>(j) * 7919) % n);
        if (i % 7 != 0) bemenet += std::to_string(i) + ",'w" + std::to_string(i) + "'\n";
    }
    std::string vart = "result(k int, v int, w char)\n";
    for (int i = 0; i < n; ++i) {
        if (i % 7 != 0) {
            vart += std::to_string(i) + " " + std::to_string(2 * i) + " 'w" + std::to_string(i) +
                    "' \n";
        }
    }
    EXPECT_TRUE(Utolso(bemenet) == vart);
}

// Keys of every length up to 40 bytes, against keys that differ from them in
// one byte only (the first, a middle or the last one): only the equal ones
// pair, whether the key is one cell or two.
TEST(JoinTest, KeysPairOnlyWhenEveryByteIsEqual) {
    for (const bool ketCella : {false, true}) {
        const std::string tobb = ketCella ? ",1" : "";
        std::string a = std::string("A(k char, n int") + (ketCella ? ", x int" : "") + ")\n";
        std::string b = std::string("B(k char, m char") + (ketCella ? ", x int" : "") + ")\n";
        for (int n = 0; n <= 40; ++n) {
            std::string kulcs;
            for (int i = 0; i < n; ++i) kulcs += static_cast<char>('a' + (i * 7) % 26);
            a += "'" + kulcs + "'," + std::to_string(n) + tobb + "\n";
            if (n > 0) {
                for (int hol : {0, n / 2, n - 1}) {
                    std::string mas = kulcs;
                    mas[static_cast<std::size_t>(hol)] = 'Z';
                    b += "'" + mas + "','no'" + tobb + "\n";
                }
            }
            b += "'" + kulcs + "','yes" + std::to_string(n) + "'" + tobb + "\n";
        }
        // The result as a table: its rows are the equal keys' alone.
        Tabla eredmeny;
        const std::string kiirt = Utolso("join(A, B)\n" + a + "\n" + b);
        const std::size_t fejlecVege = kiirt.find('\n');
        std::string szoveg = kiirt.substr(0, fejlecVege) + " ";
        for (std::size_t p = fejlecVege + 1; p < kiirt.size(); ++p) {
            szoveg += kiirt[p] == '\n' ? ' ' : kiirt[p] == ' ' ? ',' : kiirt[p];
        }
        eredmeny.TablatKeszit(szoveg + " |");
        ASSERT_EQ(eredmeny.getSorokSzama(), 41) << ketCella << kiirt;
        for (int n = 0; n <= 40; ++n) {
            EXPECT_EQ(eredmeny.ElemetKerdez(n, 1), std::to_string(n)) << ketCella;
            EXPECT_EQ(eredmeny.ElemetKerdez(n, eredmeny.getOszlopokSzama() - 1),
                      "'yes" + std::to_string(n) + "'")
                << ketCella;
        }
    }
}

// A long chain: results of many tables copy their cells instead of keeping
// row numbers of every table before; either way each pass pairs the rows.
TEST(JoinTest, ALongChainJoinsEveryTable) {
    const int n = 40;
    std::string fejlec = "join(";
    std::string blokkok;
    for (int t = 0; t < n; ++t) {
        fejlec += (t ? ", T" : "T") + std::to_string(t);
        blokkok += "\nT" + std::to_string(t) + "(k int, v" + std::to_string(t) + " int)\n";
        for (int k = 0; k < 3; ++k)
            blokkok += std::to_string(k) + "," + std::to_string(t * 10 + k) + "\n";
    }
    std::string vart = "result(k int";
    for (int t = 0; t < n; ++t) vart += ", v" + std::to_string(t) + " int";
    vart += ")\n";
    for (int k = 0; k < 3; ++k) {
        vart += std::to_string(k) + " ";
        for (int t = 0; t < n; ++t) vart += std::to_string(t * 10 + k) + " ";
        vart += "\n";
    }
    EXPECT_EQ(Utolso(fejlec + ")\n" + blokkok), vart);
}

TEST(JoinTest, FewerThanTwoNamesChangeNothing) {
    for (const char* fejlec : {"join()\n", "join(Dept)\n", "join(Nope)\n"}) {
        SCOPED_TRACE(fejlec);
        auto r = Betolt(fejlec + std::string(EMP_DEPT_PROJ));
        r->Join();
        EXPECT_EQ(r->getTablakSzama(), 3);
        EXPECT_EQ(r->getTablak().LekerdezRef(2).getNev(), "Proj");
    }
}

TEST(JoinTest, Results) {
    struct Eset {
        const char* neve;
        std::string bemenet;
        std::string eredmeny;
    };
    const Eset esetek[] = {
        {"cartesian product, A-major", "join(X, Y)\nX(k int)\n1\n2\n\nY(m int)\n7\n8\n",
         "result(k int, m int)\n1 7 \n1 8 \n2 7 \n2 8 \n"},
        {"two attributes must both agree",
         "join(A, B)\nA(x int, y int, v int)\n1,1,5\n1,2,6\n\nB(y int, x int)\n2,1\n1,1\n",
         "result(x int, y int, v int)\n1 1 5 \n1 2 6 \n"},
        {"duplicates are kept", "join(A, B)\nA(k int)\n1\n\nB(k int, v int)\n1,9\n1,9\n",
         "result(k int, v int)\n1 9 \n1 9 \n"},
        {"values compare as exact text",
         "join(A, B)\nA(k int, c char)\n10,'Pecs'\n010,'x'\n\nB(k int, c char)\n10,'pecs'\n"
         "010,'x'\n10,'Pecs'\n",
         "result(k int, c char)\n10 'Pecs' \n010 'x' \n"},
        {"a self-join gives the table's rows", "join(T, T)\nT(a int, b char)\n1,'x'\n2,'y'\n",
         "result(a int, b char)\n1 'x' \n2 'y' \n"},
        {"an input table named result is not the result from the second pass on",
         "join(result, B, C)\nresult(k int)\n1\n2\n\nB(k int, v int)\n1,5\n2,6\n\n"
         "C(v int, w int)\n6,60\n",
         "result(k int, v int, w int)\n2 6 60 \n"},
        {"quoted values keep their commas and spaces",
         "join(A, B)\nA(k int, s char)\n1,'a, b'\n\nB(k int, t char)\n1,'c d'\n",
         "result(k int, s char, t char)\n1 'a, b' 'c d' \n"},
        {"an empty one-column row vanishes when the result is read back",
         "join(A, B)\nA(k int)\n,\n1\n\nB(k int)\n,\n1\n", "result(k int)\n1 \n"},
    };
    for (const Eset& eset : esetek) {
        SCOPED_TRACE(eset.neve);
        EXPECT_EQ(Utolso(eset.bemenet), eset.eredmeny);
    }
}

TEST(JoinTest, FatalConditions) {
    struct Eset {
        const char* neve;
        std::string bemenet;
        std::string uzenet;
    };
    const Eset esetek[] = {
        {"a missing first name", "join(X, A)\nA(k int)\n1\n", HELYTELEN_JOIN},
        {"an empty name", "join(A, )\nA(k int)\n1\n", HELYTELEN_JOIN},
        {"a missing third name after an empty first pass",
         "join(A, B, X)\nA(k int)\n1\n\nB(k int)\n2\n", UresJoin("A", "B")},
        {"a missing third name", "join(A, B, X)\nA(k int)\n1\n\nB(k int)\n1\n", HELYTELEN_JOIN},
        {"no matching pair", "join(A, B)\nA(k int)\n1\n\nB(k int)\n2\n", UresJoin("A", "B")},
        {"the second pass has no match",
         "join(A, B, C)\nA(k int)\n1\n\nB(k int)\n1\n\nC(k int)\n3\n", UresJoin("result", "C")},
        {"no common attribute and a table without rows", "join(A, B)\nA(k int)\n1\n\nB(m int)\n",
         UresJoin("A", "B")},
        {"a repeated name, at its second occurrence",
         "join(A, B)\nA(k int, v int, k int)\n1,2,3\n\nB(k int)\n1\n", HibasOszlop("A", "k")},
        {"a column named -1", "join(A, B)\nA(k int, -1 int)\n1,2\n\nB(k int)\n1\n",
         HibasOszlop("A", "-1")},
        {"a name holding a bar", "join(A, B)\nA(k int)\n1\n\nB(k int, x|y int)\n1,2\n",
         HibasOszlop("B", "x|y")},
        {"an unquoted value in a char column", "join(A, B)\nA(k int, s char)\n1,x\n\nB(k int)\n1\n",
         HibasOszlop("A", "s")},
        {"a quoted value in an int column", "join(A, B)\nA(k int)\n1\n\nB(k int)\n'1'\n",
         HibasOszlop("B", "k")},
        {"A is checked before B", "join(A, B)\nA(k int)\n'1'\n\nB(k int)\n'1'\n",
         HibasOszlop("A", "k")},
        {"10 does not match '10'", "join(A, B)\nA(k int)\n10\n\nB(k char)\n'10'\n",
         UresJoin("A", "B")},
        {"the first fault in column order",
         "join(A, B)\nA(k int, s char, k int)\n1,x,3\n\nB(k int)\n1\n", HibasOszlop("A", "s")},
        {"an incomplete table", "join(A, B)\nA(k int)\n'open\n\nB(k int)\n1\n", HibasTabla("A")},
        {"an incomplete header", "join(A, B)\nA(k\n1\n\nB(k int)\n1\n", HibasTabla("A")},
    };
    for (const Eset& eset : esetek) {
        SCOPED_TRACE(eset.neve);
        auto r = Betolt(eset.bemenet);
        EXPECT_EQ(VegzetesUzenete([&] { r->Join(); }), eset.uzenet);
    }
}

}  // namespace

namespace {

// The run's output as a whole run makes it, under the budget set.
std::string Kimenete(const std::string& bemenet) {
    const std::string be = ::testing::TempDir() + "natjoin_keret_be_" + std::to_string(getpid());
    const std::string ki = ::testing::TempDir() + "natjoin_keret_ki_" + std::to_string(getpid());
    std::ofstream(be, std::ios::binary) << bemenet;
    std::remove(ki.c_str());
    const std::string uzenet = VegzetesUzenete([&] { Futtat(be, ki, false); });
    std::ifstream f(ki, std::ios::binary);
    const std::string kimenet((std::istreambuf_iterator<char>(f)),
                              std::istreambuf_iterator<char>());
    std::remove(be.c_str());
    std::remove(ki.c_str());
    return uzenet + "\n" + kimenet;
}

// A stored result must fit beside the input tables and the previous result:
// A x X is 10,000 pairs of rows (80,000 bytes), (A x X) x Y 10,000 rows of
// three tables (120,000 bytes). Either fits in 150,000 bytes alone, not both:
// there the second goes to a temporary file, and the output is the same.
TEST(JoinTest, AStoredResultThatDoesNotFitGoesToAFile) {
    std::string bemenet = "join(A, X, Y, W)\nA(k int)\n";
    for (int i = 0; i < 100; ++i) bemenet += std::to_string(i) + "\n";
    bemenet += "\nX(m int)\n";
    for (int i = 0; i < 100; ++i) bemenet += std::to_string(i) + "\n";
    bemenet += "\nY(z int)\n7\n\nW(z int)\n7\n";
    std::string bovenKimenet;
    {
        KeretBeallitva keret(300000);
        bovenKimenet = Kimenete(bemenet);
    }
    EXPECT_EQ(bovenKimenet.substr(0, 11), "(no error)\n");
    EXPECT_NE(bovenKimenet.find("\nresult(k int, m int, z int)\n0 0 7 \n"), std::string::npos);
    EXPECT_EQ(bovenKimenet.substr(bovenKimenet.size() - 9), "99 99 7 \n");
    KeretBeallitva keret(150000);
    EXPECT_EQ(Kimenete(bemenet), bovenKimenet);
}

// Found by the fuzzer: passes that join results with themselves and with
// tables sharing no attribute multiply the rows. Past the budget they go to
// temporary files; where those cannot grow (a file-size limit, a full disk)
// the run stops with its message instead of exhausting the machine.
TEST(JoinTest, PassesThatMultiplyRowsStopWhereTheDiskEnds) {
    std::ifstream f(std::string(NATJOIN_SOURCE_DIR) + "/fuzz/regressions/passes_that_multiply_rows",
                    std::ios::binary);
    ASSERT_TRUE(f.is_open());
    std::string bemenet((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    KeretBeallitva keret(std::uint64_t(16) << 20);
    struct rlimit regi;
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &regi), 0);
    struct rlimit korlat = regi;
    korlat.rlim_cur = rlim_t(16) << 20;
    void (*regiJelzes)(int) = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &korlat), 0);
    auto r = Betolt(bemenet);
    VegzetesFigyelo figyelo;
    std::string uzenet = "(no error)";
    try {
        r->Join();
    } catch (const FutasVegeKivetel&) {
        uzenet = figyelo.Kimenet();
    }
    setrlimit(RLIMIT_FSIZE, &regi);
    std::signal(SIGXFSZ, regiJelzes);
    EXPECT_EQ(uzenet, NINCS_MEMORIA);
    EXPECT_NE(figyelo.Hibakimenet().find("cannot write a temporary file in the folder"),
              std::string::npos)
        << figyelo.Hibakimenet();
}

}  // namespace

namespace {

// Keys drawn unevenly: one key takes half of B's rows, so that under a small
// budget its part is larger than a part may hold and is joined a piece of B
// at a time; the rows come out as a nested loop gives them, A-major, each A
// row's partners in B's order, on one thread or three.
TEST(JoinTest, APartLargerThanItsShareIsJoinedAPieceAtATime) {
    std::mt19937 rng(2028);
    for (int kor = 0; kor < 12; ++kor) {
        auto kulcs = [&] { return rng() % 2 == 0 ? 7 : int(rng() % 50); };
        std::vector<std::pair<int, int>> a, b;
        for (int i = 0; i < 200; ++i) a.push_back({kulcs(), i});
        for (int j = 0; j < 3000; ++j) b.push_back({kulcs(), j});
        std::string bemenet = "join(A, B)\n\nA(k int, v int)\n";
        for (const auto& sor : a)
            bemenet += std::to_string(sor.first) + ", " + std::to_string(sor.second) + "\n";
        bemenet += "\nB(k int, w char(9))\n";
        for (const auto& sor : b) {
            bemenet += std::to_string(sor.first) + ", 'w" + std::to_string(sor.second) + "'\n";
        }
        std::string vart = "result(k int, v int, w char(9))\n";
        for (const auto& x : a) {
            for (const auto& y : b) {
                if (x.first != y.first) continue;
                vart += std::to_string(x.first) + " " + std::to_string(x.second) + " 'w" +
                        std::to_string(y.second) + "' \n";
            }
        }
        for (const std::uint64_t keret : {std::uint64_t(1), std::uint64_t(200) << 10}) {
            KeretBeallitva beallitva(keret);
            for (const int szalak : {1, 3}) {
                SzalakBeallitva szalakkal(szalak);
                const FutasKimenete futas = Futtatva(bemenet);
                ASSERT_EQ(futas.uzenet, "(no error)") << futas.hibakimenet;
                ASSERT_TRUE(futas.eredmeny == vart)
                    << "budget " << keret << ", " << szalak << " threads, round " << kor;
            }
        }
    }
}

}  // namespace
