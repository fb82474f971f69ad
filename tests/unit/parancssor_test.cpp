// The command line: the names, the options that stand alone, "--" and "-",
// and what is a usage error.
#include "rendszer/parancssor.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Mit = Parancssor::Mit;

// Builds argv the way the program would get it, with "natjoin" as the first word. The pointers
// point into szavak, which lives until ParancssortOlvas returns.
Parancssor SzavakbolOlvas(std::vector<std::string> szavak) {
    std::vector<const char*> argv{"natjoin"};
    for (const std::string& szo : szavak) argv.push_back(szo.c_str());
    return ParancssortOlvas(static_cast<int>(argv.size()), argv.data());
}

// A file named `nev` in the current folder while the object lives.
struct Fajl {
    // The temporary stream writes one byte and closes at the end of the statement, so the file
    // exists before any case uses it. The destructor removes it.
    explicit Fajl(std::string nev) : nev(std::move(nev)) { std::ofstream(this->nev) << "x"; }
    ~Fajl() { std::remove(nev.c_str()); }
    std::string nev;
};

}  // namespace

TEST(ParancssorTest, ReadsTheNamesAndTheOptions) {
    // The name begins with "-". The two cases that use it show that a word naming an existing file
    // is taken as a file name, even before "--".
    const Fajl letezo("-natjoin-test-existing.txt");
    struct Eset {
        std::vector<std::string> szavak;
        Mit mit;
        std::string bemenet;
        std::string kimenet;
        bool alapertelmezett;
    };
    // alapertelmezett is true only when no name was given: with no words, with a lone "--", or
    // with an option that stands alone such as -h. After "--", even "--help" and "--" are names.
    const std::vector<Eset> esetek = {
        {{}, Mit::FUTTAT, "input1k_eredeti.txt", "result.txt", true},
        {{"in.txt"}, Mit::FUTTAT, "in.txt", "result.txt", false},
        {{"in.txt", "out.txt"}, Mit::FUTTAT, "in.txt", "out.txt", false},
        {{"-", "-"}, Mit::FUTTAT, "-", "-", false},
        {{"-h"}, Mit::SUGO, "input1k_eredeti.txt", "result.txt", true},
        {{"--help"}, Mit::SUGO, "input1k_eredeti.txt", "result.txt", true},
        {{"--version"}, Mit::VERZIO, "input1k_eredeti.txt", "result.txt", true},
        {{"--", "--help"}, Mit::FUTTAT, "--help", "result.txt", false},
        {{"--", "-x", "--"}, Mit::FUTTAT, "-x", "--", false},
        {{"in.txt", "--", "-o"}, Mit::FUTTAT, "in.txt", "-o", false},
        {{"--"}, Mit::FUTTAT, "input1k_eredeti.txt", "result.txt", true},
        {{letezo.nev, "out.txt"}, Mit::FUTTAT, letezo.nev, "out.txt", false},
        {{"in.txt", letezo.nev}, Mit::FUTTAT, "in.txt", letezo.nev, false},
    };
    for (const Eset& eset : esetek) {
        const Parancssor p = SzavakbolOlvas(eset.szavak);
        const std::string mi = ::testing::PrintToString(eset.szavak);
        EXPECT_EQ(p.mit, eset.mit) << mi;
        EXPECT_EQ(p.bemenet, eset.bemenet) << mi;
        EXPECT_EQ(p.kimenet, eset.kimenet) << mi;
        EXPECT_EQ(p.alapertelmezett, eset.alapertelmezett) << mi;
    }
}

TEST(ParancssorTest, UsageErrorsSayWhatIsWrong) {
    // An option's word is not taken for a name even where such a file exists.
    const Fajl sugoNevu("--help");
    // Most messages end with this usage note. The three-argument case spells the note out in full,
    // and an option used with other words has EGYEDUL before it.
    const std::string HASZNALAT =
        "; usage: natjoin [--] [input [output]], or natjoin -h | --help | --version";
    const std::string EGYEDUL =
        " is taken only as the one argument (natjoin --help); a file of that name is named "
        "after \"--\"";
    struct Eset {
        std::vector<std::string> szavak;
        std::string hiba;
    };
    // Three plain names count as "arguments", and three after "--" count as "names". A dash word
    // that is neither an option nor an existing file is refused, even in the output's place.
    const std::vector<Eset> esetek = {
        {{"in.txt", "--help"}, "\"--help\"" + EGYEDUL + HASZNALAT},
        {{"--help", "in.txt"}, "\"--help\"" + EGYEDUL + HASZNALAT},
        {{"-h", "-h"},
         "\"-h\" is taken only as the one argument (natjoin -h); a file of that name is named "
         "after \"--\"" +
             HASZNALAT},
        {{"-x"},
         "\"-x\" is no option of natjoin, and no file of that name exists (a name that begins "
         "with \"-\" goes after \"--\")" +
             HASZNALAT},
        {{"in.txt", "--output=o.txt"},
         "\"--output=o.txt\" is no option of natjoin, and no file of that name exists (a name "
         "that begins with \"-\" goes after \"--\")" +
             HASZNALAT},
        {{"a", "b", "c"},
         "3 arguments were given; usage: natjoin [--] [input [output]], or natjoin -h | --help | "
         "--version"},
        {{"--", "a", "b", "c"}, "3 names were given after \"--\"" + HASZNALAT},
    };
    for (const Eset& eset : esetek) {
        const Parancssor p = SzavakbolOlvas(eset.szavak);
        const std::string mi = ::testing::PrintToString(eset.szavak);
        EXPECT_EQ(p.mit, Mit::HIBA) << mi;
        EXPECT_EQ(p.hiba, eset.hiba) << mi;
    }
}

// rfind with position 0 matches only at the start, so it tests that the help and the version text
// begin with the given prefix.
TEST(ParancssorTest, TheHelpShowsTheUsageAndTheFormat) {
    const std::string sugo = SugoSzoveg();
    EXPECT_EQ(sugo.rfind("usage: natjoin [--] [input [output]]\n", 0), 0u);
    EXPECT_NE(sugo.find("join(Student, Grade)"), std::string::npos);
    EXPECT_EQ(sugo.back(), '\n');
    // Walks the help text line by line between newlines. vege - eleje is a line's length without
    // its newline, and because the text ends in '\n' the last line is measured too.
    for (std::size_t eleje = 0, vege; (vege = sugo.find('\n', eleje)) != std::string::npos;
         eleje = vege + 1) {
        EXPECT_LE(vege - eleje, 80u) << sugo.substr(eleje, vege - eleje);
    }
    EXPECT_EQ(VerzioSzoveg().rfind("natjoin ", 0), 0u);
}

// In --csv mode every name is a file to join, -o may come before or after --csv, and the output
// defaults to "-". --help drops the names, while --version keeps those read before it.
TEST(ParancssorTest, ReadsTheCsvModesFilesAndOutput) {
    const Fajl letezo("-natjoin-test-existing.csv");
    struct Eset {
        std::vector<std::string> szavak;
        Mit mit;
        std::vector<std::string> fajlok;
        std::string kimenet;
    };
    const std::vector<Eset> esetek = {
        {{"--csv", "a.csv"}, Mit::FUTTAT, {"a.csv"}, "-"},
        {{"--csv", "a.csv", "b.csv", "c.csv"}, Mit::FUTTAT, {"a.csv", "b.csv", "c.csv"}, "-"},
        {{"--csv", "-o", "out.csv", "a.csv", "-"}, Mit::FUTTAT, {"a.csv", "-"}, "out.csv"},
        {{"-o", "out.csv", "--csv", "a.csv"}, Mit::FUTTAT, {"a.csv"}, "out.csv"},
        {{"--csv", "a.csv", "-o", "-"}, Mit::FUTTAT, {"a.csv"}, "-"},
        {{"--csv", "--", "-o", "--csv"}, Mit::FUTTAT, {"-o", "--csv"}, "-"},
        {{"--csv", letezo.nev}, Mit::FUTTAT, {letezo.nev}, "-"},
        {{"--csv", "--help"}, Mit::SUGO, {}, "-"},
        {{"--csv", "a.csv", "--version"}, Mit::VERZIO, {"a.csv"}, "-"},
        // "--csv" after "--" is a name, of the program's own mode.
        {{"--", "--csv"}, Mit::FUTTAT, {}, "result.txt"},
    };
    for (const Eset& eset : esetek) {
        const Parancssor p = SzavakbolOlvas(eset.szavak);
        const std::string mi = ::testing::PrintToString(eset.szavak);
        EXPECT_EQ(p.mit, eset.mit) << mi;
        std::vector<std::string> fajlok;
        p.csvFajlok.Bejar([&](const std::string& f) { fajlok.push_back(f); });
        EXPECT_EQ(fajlok, eset.fajlok) << mi;
        EXPECT_EQ(p.kimenet, eset.kimenet) << mi;
        // csv is expected true in every case but the last, where the first word "--" makes "--csv"
        // a name. Every other case begins with --csv or -o.
        EXPECT_EQ(p.csv, eset.szavak[0] != "--") << mi;
    }
}

// In --csv mode each error ends with that mode's usage, and csv stays set on the result.
TEST(ParancssorTest, CsvUsageErrorsSayWhatIsWrong) {
    const std::string HASZNALAT = "; usage: natjoin --csv [-o output] file.csv [file.csv ...]";
    struct Eset {
        std::vector<std::string> szavak;
        std::string hiba;
    };
    // Refused here: no file named, -o with nothing after it, -o given twice, standard input named
    // twice, and an unknown dash word.
    const std::vector<Eset> esetek = {
        {{"--csv"}, "no CSV file is named" + HASZNALAT},
        {{"--csv", "-o", "out.csv"}, "no CSV file is named" + HASZNALAT},
        {{"--csv", "a.csv", "-o"}, "-o needs the output file's name after it" + HASZNALAT},
        {{"--csv", "-o", "x", "-o", "y", "a.csv"}, "-o is given twice" + HASZNALAT},
        {{"--csv", "-", "a.csv", "-"},
         "\"-\" (standard input) is named twice, and it can be read only once" + HASZNALAT},
        {{"--csv", "a.csv", "--output=x"},
         "\"--output=x\" is no option of natjoin --csv, and no file of that name exists (a name "
         "that begins with \"-\" goes after \"--\")" +
             HASZNALAT},
    };
    for (const Eset& eset : esetek) {
        const Parancssor p = SzavakbolOlvas(eset.szavak);
        const std::string mi = ::testing::PrintToString(eset.szavak);
        EXPECT_EQ(p.mit, Mit::HIBA) << mi;
        EXPECT_TRUE(p.csv) << mi;
        EXPECT_EQ(p.hiba, eset.hiba) << mi;
    }
}
