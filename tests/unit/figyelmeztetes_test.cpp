// The warnings of runs that go on by the format's rules but likely not as
// meant: the join line naming fewer than two tables, a pass without common
// attributes. Each is one line on standard error and changes nothing else.
#include "relation/diagnosztika/figyelmeztetes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "relation/relacio.h"
#include "segito.h"

namespace {

// What a run of `bemenet` prints on standard error, and the table it writes.
struct Futas {
    // Compared whole, so an expected "" demands that the run printed nothing at all on standard
    // error, while each warning case expects exactly one line ending in a newline.
    std::string hibakimenet;
    // The written table's text as the run's eredmeny gives it; the second test compares it whole,
    // header line and rows with their trailing space.
    std::string utolso;
};

// Keeps only the two parts of a run the tests compare, so each expectation can be written as one
// string.
Futas Joinol(const std::string& bemenet) {
    const FutasKimenete futas = Futtatva(bemenet);
    return {futas.hibakimenet, futas.eredmeny};
}

}  // namespace

TEST(FigyelmeztetesTest, WarnsOfWhatIsNotJoined) {
    // The two tables most cases share: A holds the row 1, and B, with the row 2, is the file's
    // last table. That is why the one-name cases expect "B" to be written as the result. The
    // leading "\n\n" ends the join line and leaves the empty line before A's block.
    const std::string AB = "\n\nA(k int)\n1\n\nB(k int)\n2\n";
    struct Eset {
        const char* mi;
        // The whole input: the join line followed by its tables. Cases that need other tables give
        // them in full instead of appending AB.
        std::string bemenet;
        std::string vart;  // standard error
    };
    // One or no name on the join line warns that nothing is joined and says whether the last table
    // is written. Two names with no common attribute warn with the product of the row counts: S's
    // 3 rows by G's 2 give 3 x 2 = 6. Names alike but for case or an invisible character add a
    // clause. Beside a real common attribute, a zero-width space still warns, but a case
    // difference does not.
    const std::vector<Eset> esetek = {
        {"names without commas", "join(A B)" + AB,
         "natjoin: warning: the join line names one table, \"AB\": nothing is joined; separate "
         "names with commas\n"},
        {"names separated by a semicolon", "join(A;B)" + AB,
         "natjoin: warning: the join line names one table, \"A;B\": nothing is joined; separate "
         "names with commas\n"},
        {"names without commas over two lines of the join line", "join(A\n  B)" + AB,
         "natjoin: warning: the join line names one table, \"A\\nB\": nothing is joined; separate "
         "names with commas\n"},
        {"one name that is not the last table, spaces around it", "join(  A )" + AB,
         "natjoin: warning: the join line names one table, \"A\": nothing is joined, and the "
         "file's last table, \"B\", is written as the result\n"},
        {"one name that is no table", "join(Nosuch)" + AB,
         "natjoin: warning: the join line names one table, \"Nosuch\": nothing is joined, and the "
         "file's last table, \"B\", is written as the result\n"},
        {"no name", "join()" + AB,
         "natjoin: warning: the join line names no table: nothing is joined, and the file's last "
         "table, \"B\", is written as the result\n"},
        {"one empty name", "join( )" + AB,
         "natjoin: warning: the join line names no table: nothing is joined, and the file's last "
         "table, \"B\", is written as the result\n"},
        {"one name and no table", "join(A)\n",
         "natjoin: warning: the join line names one table, \"A\", and the file holds none: the "
         "output is the input's copy alone\n"},
        {"the one name of the last table", "join(B)" + AB, ""},
        {"two names", "join(A, B)\n\nA(k int)\n1\n\nB(k int)\n1\n", ""},
        {"no attribute in common",
         "join(S, G)\n\nS(sid int)\n1\n2\n3\n\nG(gid int, grade int)\n1, 5\n2, 4\n",
         "natjoin: warning: \"S\" and \"G\" have no attribute in common, so every pair of rows is "
         "kept (3 x 2 = 6 rows)\n"},
        {"no attribute in common but for case",
         "join(S, G)\n\nS(sid int, Name char(9))\n1, 'a'\n\nG(Sid int, name char(9), g int)\n"
         "1, 'a', 5\n",
         "natjoin: warning: \"S\" and \"G\" have no attribute in common, so every pair of rows is "
         "kept (1 x 1 = 1 row); \"sid\" and \"Sid\" differ in case\n"},
        {"no attribute in common but for a no-break space",
         "join(S, G)\n\nS(\xC2\xA0sid int)\n1\n\nG(sid int, g int)\n1, 5\n",
         "natjoin: warning: \"S\" and \"G\" have no attribute in common, so every pair of rows is "
         "kept (1 x 1 = 1 row); \"\\xC2\\xA0sid\" and \"sid\" differ only by a no-break space "
         "(U+00A0)\n"},
        {"a name that differs only by a zero-width space, beside a common one",
         "join(S, G)\n\nS(sid int, cid\xE2\x80\x8B int)\n1, 2\n\nG(sid int, cid int)\n1, 3\n",
         "natjoin: warning: \"S\" and \"G\" are not joined on attributes whose names look alike: "
         "\"cid\\xE2\\x80\\x8B\" and \"cid\" differ only by a zero-width space (U+200B)\n"},
        {"names that differ in case beside a common one are no mistake to warn of",
         "join(S, G)\n\nS(sid int, Cid int)\n1, 2\n\nG(sid int, cid int)\n1, 3\n", ""},
        {"no attribute in common in the second pass",
         "join(A, B, C)\n\nA(k int)\n1\n1\n\nB(k int, v int)\n1, 2\n\nC(w int)\n7\n8\n9\n",
         "natjoin: warning: \"result\" and \"C\" have no attribute in common, so every pair of "
         "rows is kept (2 x 3 = 6 rows)\n"},
    };
    // EXPECT rather than ASSERT, so one failing case still lets the rest run; the case's label is
    // printed on failure.
    for (const Eset& eset : esetek)
        EXPECT_EQ(Joinol(eset.bemenet).hibakimenet, eset.vart) << eset.mi;
}

// A warning changes nothing of the run: the table written is the one the
// format's rules give.
TEST(FigyelmeztetesTest, WarnedRunsWriteWhatTheRulesSay) {
    // "join(A B)" is read as one name, so nothing is joined and the last table, B, is written as
    // it stands: its header and its one row.
    EXPECT_EQ(Joinol("join(A B)\n\nA(k int)\n1\n\nB(k int)\n2\n").utolso, "B(k int)\n2 \n");
    // A and B share no attribute, so the warned pass still keeps every pair. A's two rows, each
    // with B's one, give 2 x 1 = 2 rows under "result", with A's columns before B's.
    EXPECT_EQ(Joinol("join(A, B)\n\nA(k int)\n1\n2\n\nB(v int)\n3\n").utolso,
              "result(k int, v int)\n1 3 \n2 3 \n");
}
