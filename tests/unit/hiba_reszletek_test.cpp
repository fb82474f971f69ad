// The detail lines of the input's errors name the right input line, whatever
// stands before it: CR LF line ends, quoted values over several lines, runs
// of blank lines, other tables.
#include "relation/diagnosztika/hiba_reszletek.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "relation/relacio.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/kimeneti_fajl.h"
#include "segito.h"

namespace {

// The detail line a load and join of `bemenet` ends with.
std::string Reszlet(const std::string& bemenet) {
    // Made before the load, because a fault may end the run in either step. Its Hibakimenet()
    // after the catch is what every case compares: one "natjoin: ..." line ending in a newline.
    VegzetesFigyelo figyelo;
    try {
        // Both the load and the join stand inside the try, so a fault reported by either step is
        // caught the same way.
        std::unique_ptr<Relacio> relacio = Betolt(bemenet);
        relacio->Join();
    } catch (const FutasVegeKivetel&) {
        // The first FutasVegeKivetel ends the step that threw it, so only that one message is
        // returned.
        return figyelo.Hibakimenet();
    }
    // A marker that no expected detail line equals, so an input that loads and joins without fault
    // fails its case visibly.
    return "(no error)";
}

}  // namespace

TEST(HibaReszletekTest, NamesTheLineOfTheFault) {
    struct Eset {
        const char* mi;
        std::string bemenet;
        std::string vart;
    };
    const std::vector<Eset> esetek = {
        {"a bad value after other tables and blank lines",
         "join(A, B)\n\n\nA(k int)\n1\n\n\n\nB(k int, v char(5))\n1, 'x'\n2, 'y'\n3, z\n",
         "natjoin: table \"B\", row 3 (line 12): the value \"z\" in column \"v\"; column \"v\" is "
         "char(5): its values need single quotes (only a type that begins with a lowercase \"i\" "
         "takes unquoted values)\n"},
        {"CR LF line ends", "join(A, B)\r\n\r\nA(k int)\r\n1\r\n'2'\r\n\r\nB(k int)\r\n1\r\n",
         "natjoin: table \"A\", row 2 (line 5): the value \"'2'\" in column \"k\"; column \"k\" is "
         "int: its values take no quotes\n"},
        {"a quoted value over three lines before the fault",
         "join(A, B)\n\nA(k int, v char(5))\n1, 'a\nb\nc'\n'2', 'd'\n\nB(k int)\n1\n",
         "natjoin: table \"A\", row 2 (line 7): the value \"'2'\" in column \"k\"; column \"k\" is "
         "int: its values take no quotes\n"},
        {"rows that wrap over lines",
         "join(A, B)\n\nA(k int, v int)\n1, 2, 3\n'4', 5\n\nB(k int)\n1\n",
         "natjoin: table \"A\", row 2 (starting on line 4, the value on line 5): the value "
         "\"'4'\" in column \"v\"; column \"v\" is int: its values take no quotes; line 4 is the "
         "first data line that holds 3 values, not 2 (rows are cut by value count, not by line: "
         "a value missing or extra there shifts every row after it)\n"},
        {"an empty value", "join(A, B)\n\nA(k int, v char(5))\n1,\n\nB(k int)\n1\n",
         "natjoin: table \"A\", row 1 (line 4): an empty value in column \"v\"; column \"v\" is "
         "char(5): its values need single quotes (only a type that begins with a lowercase \"i\" "
         "takes unquoted values)\n"},
        {"a quote left open in the second table",
         "join(A, B)\n\nA(k int)\n1\n\nB(k int, v char(5))\n1, 'x'\n2, 'y\n3, 'z'\n",
         "natjoin: table \"B\": a quote opened on line 9 never closes; line 8 is the first line "
         "with an odd number of quotes, so a quote is likely missing there (each quote closes "
         "the one before it, whatever line it stands on)\n"},
        {"a header cut short", "join(A, B)\n\nA(k int)\n1\n\n\nB(k int, v char(5)\n",
         "natjoin: table \"B\": its header, which starts on line 7, has no \")\"\n"},
        {"a join line without its \")\"", "\n\njoin(A, B\n\nA\n",
         "natjoin: the join line's \"(\" on line 3 has no \")\": the names were read up to the end "
         "of the file (line 5)\n"},
    };
    // Each case runs its own load and join; the case's label is printed on failure.
    for (const Eset& eset : esetek) EXPECT_EQ(Reszlet(eset.bemenet), eset.vart) << eset.mi;
}

// A fault that shows up later than where it is (rows are cut by value count,
// a quote closes the one before it on any line) also names its likely
// culprit: the first line whose count of values or of quotes is off. Where
// the fault is on that line itself, or a line's count is right by the
// format's rules, nothing is added.
TEST(HibaReszletekTest, NamesTheLikelyCulprit) {
    // The closing clause of every value-count culprit, appended right after "not N". It starts
    // with a space and ends the message with its newline.
    const std::string ELTOLAS =
        " (rows are cut by value count, not by line: a value missing or extra there shifts every "
        "row after it)\n";
    // The clause after "the first line with an odd number of quotes". It begins with a comma, so
    // it is appended without a space.
    const std::string PARATLAN =
        ", so a quote is likely missing there (each quote closes the one before it, whatever "
        "line it stands on)\n";
    struct Eset {
        const char* mi;
        std::string bemenet;
        std::string vart;
    };
    const std::vector<Eset> esetek = {
        {"a quote left open two lines before the one that never closes",
         "join(S, G)\n\nS(sid int, name char(20), year int)\n1, 'Ana Lopez, 2021\n"
         "2, 'Ben Kim', 2022\n3, 'Cho Li', 2021\n\nG(sid int)\n1\n",
         "natjoin: table \"S\": a quote opened on line 6 never closes; line 4 is the first line "
         "with an odd number of quotes" +
             PARATLAN},
        {"a quote left open on the line it is reported on",
         "join(S, G)\n\nS(sid int, name char(20))\n1, 'Ana'\n2, 'Ben\n\nG(sid int)\n1\n",
         "natjoin: table \"S\": a quote opened on line 5 never closes\n"},
        {"a doubled quote inside a value is an even count",
         "join(S, G)\n\nS(sid int, name char(20))\n1, 'it''s'\n2, 'Ben\n\nG(sid int)\n1\n",
         "natjoin: table \"S\": a quote opened on line 5 never closes\n"},
        {"a value too many in an int column, seen at the last row",
         "join(P, O)\n\nP(pid int)\n1\n\nO(oid int, pid int, qty int)\n1, 1, 2\n2, 1, 1,000\n"
         "3, 1, 5\n4, 1, 1\n",
         "natjoin: table \"O\": its last row, which starts on line 10, has 2 of 3 values; line 8 "
         "is the first data line that holds 4 values, not 3" +
             ELTOLAS},
        {"a value missing, seen as a quoted value in an int column on the next line",
         "join(S, G)\n\nS(sid int, name char(20), year int)\n1, 'Ana', 2021\n2, 'Ben'\n"
         "3, 'Cho', 2021\n\nG(sid int)\n1\n",
         "natjoin: table \"S\", row 3 (line 6): the value \"'Cho'\" in column \"sid\"; column "
         "\"sid\" is int: its values take no quotes; line 5 "
         "is the first data line that holds 2 values, not 3" +
             ELTOLAS},
        {"one value on a line of a one-column table, then a bad one: no culprit",
         "join(A, B)\n\nA(k int)\n1\n'2'\n\nB(k int)\n1\n",
         "natjoin: table \"A\", row 2 (line 5): the value \"'2'\" in column \"k\"; column \"k\" is "
         "int: its values take no quotes\n"},
        {"a comma after a whole row is no culprit",
         "join(A, B)\n\nA(k int, v int)\n1, 2,\n3, 'x'\n\nB(k int)\n1\n",
         "natjoin: table \"A\", row 2 (line 5): the value \"'x'\" in column \"v\"; column \"v\" is "
         "int: its values take no quotes\n"},
        {"a value over several lines counts on its first line",
         "join(A, B)\n\nA(k int, v char(9))\n1, 'a\nb'\n2, 'c', 3\n4, 'd'\n\nB(k int)\n1\n",
         "natjoin: table \"A\", row 4 (line 7): the value \"'d'\" in column \"k\"; column \"k\" "
         "is int: its values take no quotes; line 6 is the first data line that holds 3 values, "
         "not 2" +
             ELTOLAS},
        {"a type with a comma",
         "join(P, O)\n\nP(pid int, price decimal(10,2))\n1, 20.50\n\nO(pid int)\n1\n",
         "natjoin: table \"P\": its header on line 3 is not closed by its \")\": a type cannot "
         "hold a comma, so the type of \"price\" ends at the comma after \"decimal(10\", "
         "leaving a \"(\" open; write the type without a comma (for example \"decimal\")\n"},
        {"attributes without types", "join(S, G)\n\nS(sid int)\n1\n\nG(sid, cid, grade)\n1, 2, 3\n",
         "natjoin: table \"G\": its header on line 6 is not closed by its \")\": every attribute "
         "needs a type (\"name type\", as in \"sid int\"), and \"sid\" has none, so the \",\" "
         "after it was read as part of its name\n"},
        {"a comma right before the header's \")\"",
         "join(S, G)\n\nS(sid int, )\n1\n\nG(sid int)\n1\n",
         "natjoin: table \"S\": its header on line 3 is not closed by its \")\": an attribute "
         "has neither a name nor a type (two commas in a row, or a comma right before \")\"), so "
         "the \")\" after it was read as the name of one more attribute\n"},
        {"a type missing before the header's \")\"",
         "join(S, G)\n\nS(sid int, grade)\n1, 2\n\nG(sid int)\n1\n",
         "natjoin: table \"S\": its header on line 3 is not closed by its \")\": every attribute "
         "needs a type (\"name type\", as in \"grade int\"), and \"grade\" has none, so the "
         "\")\" after it was read as part of its name\n"},
        {"a header over two lines",
         "join(S, G)\n\nS(sid int,\nname char(9))\n1, 'x'\n\nG(sid int)\n1\n",
         "natjoin: table \"S\": its header on line 3 ends after a comma, before its \")\": a "
         "header must stand on one line (the lines after it are data lines, whose spaces "
         "vanish)\n"},
        {"a header whose \")\" is missing says only that",
         "join(S, G)\n\nS(sid int, name char(20)\n1, 'x'\n\nG(sid int)\n1\n",
         "natjoin: table \"S\": its header, which starts on line 3, has no \")\"\n"},
        {"control characters in a value are shown escaped",
         "join(A, B)\n\nA(k int, v char(5))\n1,\t'x'\x01\n\nB(k int)\n1\n",
         "natjoin: table \"A\", row 1 (line 4): the value \"\\t'x'\\x01\" in column \"v\"; column "
         "\"v\" is char(5): its values need single quotes (only a type that begins with a "
         "lowercase \"i\" takes unquoted values)\n"},
    };
    // Same loop as above; the label names the case that failed.
    for (const Eset& eset : esetek) EXPECT_EQ(Reszlet(eset.bemenet), eset.vart) << eset.mi;
}

// A header cut short at a comma inside a type's parentheses blames the type
// that left its "(" open, counted as the header is read: a type's first
// character never changes the depth, whatever it is.
TEST(HibaReszletekTest, AHeaderCutAtACommaBlamesTheTypeThatLeftItsParenthesisOpen) {
    // Each case gives only the header; the loop puts a join line, a data row and a second table
    // around it.
    struct Eset {
        const char* fejlec;
        const char* attrib;  // the column the detail must blame,
        const char* tipus;   // its type as read,
        const char* alap;    // and what the detail offers instead ("": nothing)
    };
    // A type's first character is skipped for the depth. ")x" leaves the depth at zero and "("
    // alone opens nothing, so b is blamed in those headers. In "((x" only the second "(" counts,
    // leaving a's type open. In "x(y(z)", two opens and one close leave b open, with "x" offered
    // instead.
    const Eset esetek[] = {
        {"T(a char(5, b int)", "a", "char(5", "char"},
        {"T(a (x, b char(5, c int)", "b", "char(5", "char"},
        {"T(a (, b int(2, c int)", "b", "int(2", "int"},
        {"T(a )x, b char(2, c int)", "b", "char(2", "char"},
        {"T(a ((x, b int)", "a", "((x", ""},
        {"T(a int, b x(y(z), c int)", "b", "x(y(z)", "x"},
    };
    for (const Eset& eset : esetek) {
        // An empty alap means the expected message offers no replacement and ends right after
        // "without a comma", as for the type "((x".
        const std::string alap = *eset.alap == '\0'
                                     ? std::string()
                                     : std::string(" (for example \"") + eset.alap + "\")";
        EXPECT_EQ(Reszlet(std::string("join(T, U)\n\n") + eset.fejlec + "\n1, 2\n\nU(k int)\n1\n"),
                  std::string("natjoin: table \"T\": its header on line 3 is not closed by its "
                              "\")\": a type cannot hold a comma, so the type of \"") +
                      eset.attrib + "\" ends at the comma after \"" + eset.tipus +
                      "\", leaving a \"(\" open; write the type without a comma" + alap + "\n")
            << eset.fejlec;
    }
}

// A join-line name that matches no table: where the input shows the mistake
// behind it, the detail says that instead of listing the tables.
TEST(HibaReszletekTest, AMissingNameSaysWhy) {
    // The clause that ends a plain not-found message. The file's table names follow it in file
    // order, quoted and comma-separated.
    const std::string NEVEK =
        "; names are case-sensitive, and a table's name is what stands before \"(\" in its "
        "header; the tables in the file are ";
    struct Eset {
        const char* mi;
        std::string bemenet;
        std::string vart;
    };
    const std::vector<Eset> esetek = {
        {"no empty line before a table",
         "join(S, G)\n\nS(sid int, name char(9))\n1, 'a'\nG(sid int, c char(9))\n1, 'x'\n",
         "natjoin: no table is named \"G\": its header line, \"G(\" on line 5, stands inside the "
         "block of table \"S\" before it, so it was read as a data line of \"S\"; put an empty "
         "line before it (a line of spaces is not empty)\n"},
        {"a line of spaces before a table, CR LF line ends",
         "join(S, G)\r\n\r\nS(sid int)\r\n1\r\n  \r\nG(sid int)\r\n1\r\n",
         "natjoin: no table is named \"G\": its header line, \"G(\" on line 6, stands inside the "
         "block of table \"S\" before it, so it was read as a data line of \"S\"; put an empty "
         "line before it (a line of spaces is not empty)\n"},
        {"a value that only begins like the header is no header",
         "join(S, G)\n\nS(a int, b int)\n1, G(\n\nH(k int)\n1\n",
         "natjoin: no table is named \"G\"" + NEVEK + "\"S\", \"H\"\n"},
        {"a file without its join line",
         "Student(sid int, name char(20), year int)\n1, 'Ana', 2021\n\nGrade(sid int)\n1\n",
         "natjoin: no table is named \"sidint\": the first line has no join list: it is the "
         "header of table \"Student\", but the first \"(\" of the file opens the join list "
         "\"join(T1, T2, ...)\", so that header's attributes were read as the names of the "
         "tables to join; put a line \"join(Student, ...)\" naming them first, then an empty "
         "line\n"},
        {"a file without its join line, after empty lines", "\n\nS(sid int, y int)\n1, 2\n",
         "natjoin: no table is named \"sidint\": line 3, the first with a \"(\", has no join "
         "list: it is the header of table \"S\", but the first \"(\" of the file opens the join "
         "list \"join(T1, T2, ...)\", so that header's attributes were read as the names of the "
         "tables to join; put a line \"join(S, ...)\" naming them first, then an empty line\n"},
        {"a join line with the word join is a join line", "Join(Sid int, G int)\n\nS(sid int)\n1\n",
         "natjoin: no table is named \"Sidint\"" + NEVEK + "\"S\"\n"},
        {"a name that differs in case", "join(s, G)\n\nS(k int)\n1\n\nG(k int)\n1\n",
         "natjoin: no table is named \"s\" (did you mean \"S\"?)" + NEVEK + "\"S\", \"G\"\n"},
        {"a byte order mark before a table's header (files put together by cat)",
         "join(S, G)\n\n\xEF\xBB\xBFS(k int)\n1\n\nG(k int)\n1\n",
         "natjoin: no table is named \"S\" (did you mean \"\\xEF\\xBB\\xBFS\"? the two differ only "
         "by a byte order mark (U+FEFF))" +
             NEVEK + "\"\\xEF\\xBB\\xBFS\", \"G\"\n"},
        {"a zero-width space in the join line's name",
         "join(S\xE2\x80\x8B, G)\n\nS(k int)\n1\n\nG(k int)\n1\n",
         "natjoin: no table is named \"S\\xE2\\x80\\x8B\" (did you mean \"S\"? the two differ only "
         "by a zero-width space (U+200B))" +
             NEVEK + "\"S\", \"G\"\n"},
        {"a byte that is not UTF-8, named once", "join(S\xE9, G)\n\nS(k int)\n1\n\nG(k int)\n1\n",
         "natjoin: no table is named \"S\\xE9\" (did you mean \"S\"? the two differ only by the "
         "byte \\xE9, which is not UTF-8)" +
             NEVEK + "\"S\", \"G\"\n"},
        {"invisible bytes of a name that matches nothing are escaped and named",
         "join(X\xC2\xA0Y, G)\n\nS(k int)\n1\n\nG(k int)\n1\n",
         "natjoin: no table is named \"X\\xC2\\xA0Y\"" + NEVEK +
             "\"S\", \"G\"; \\xC2\\xA0 is a no-break space (U+00A0)\n"},
    };
    // Same per-case loop; the label names the failing case.
    for (const Eset& eset : esetek) EXPECT_EQ(Reszlet(eset.bemenet), eset.vart) << eset.mi;
}

// Without the input's bytes (their copy in the output could not be written)
// the details still say what is wrong, and that the line cannot be told,
// never a line of an input they cannot see.
TEST(HibaReszletekTest, WithoutTheInputsBytesTheLineCannotBeTold) {
    // The clause each detail ends with in place of a line number when the input's bytes are not
    // there to count lines in.
    const std::string nemTudni =
        " (the line cannot be told: the input was not kept, and its copy could not be written "
        "into the output file)";
    // A's '1' is quoted in an int column and B leaves a quote open, so each of the two detail
    // kinds below has a fault to describe.
    const std::string bemenet = "join(A)\n\nA(k int)\n'1'\n\nB(k int)\n'2\n";
    // An output whose first write fails, as on a full disk: its file is gone.
    const std::string ki = ::testing::TempDir() + "natjoin_vak_" + std::to_string(getpid());
    KimenetiFajl kimenet;
    // The path carries the process id, so test runs side by side use different files.
    ASSERT_TRUE(kimenet.AtmenetitNyit(ki));
    // Set before the write, so the one write of the input's copy fails; the ASSERT_FALSE after it
    // checks that it did.
    IrasHibatBeallit(1);
    ASSERT_FALSE(kimenet.Ir(bemenet.data(), bemenet.size()));
    // Built on the output that did not take the copy; Megvan() being false confirms there are no
    // input bytes behind it.
    const BemenetBajtjai vak(&kimenet, 4096);
    ASSERT_FALSE(vak.Megvan());

    // The tables come from the text itself, not from vak, so the details get real tables while
    // their line lookups have nothing to read.
    std::unique_ptr<Relacio> relacio = Betolt(bemenet);
    const Lista<Tabla>& tablak = relacio->getTablak();
    ASSERT_EQ(tablak.Elemszam(), 2);
    // Table A, row 0, column 0: the '1' in int column k. The column's rule is still stated, but
    // the value itself and its line are not.
    EXPECT_EQ(HibaReszletek(vak).RosszErtek(tablak.LekerdezRef(0), 0, 0),
              "table \"A\": a value in the wrong form; column \"k\" is int: its values take no "
              "quotes" +
                  nemTudni);
    // B's open quote leaves it incomplete. Without the bytes, the detail says only that, with no
    // quote line and no culprit.
    EXPECT_EQ(HibaReszletek(vak).HianyosTabla(tablak.LekerdezRef(1), 1),
              "table \"B\": the table is incomplete" + nemTudni);
}
