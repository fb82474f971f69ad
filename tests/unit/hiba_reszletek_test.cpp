// The detail lines of the input's errors name the right input line, whatever
// stands before it: CR LF line ends, quoted values over several lines, runs
// of blank lines, other tables.
#include "relation/hiba_reszletek.h"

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
    VegzetesFigyelo figyelo;
    try {
        std::unique_ptr<Relacio> relacio = Betolt(bemenet);
        relacio->Join();
    } catch (const FutasVegeKivetel&) {
        return figyelo.Hibakimenet();
    }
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
         "\"'4'\" in column \"v\"; column \"v\" is "
         "int: its values take no quotes\n"},
        {"an empty value", "join(A, B)\n\nA(k int, v char(5))\n1,\n\nB(k int)\n1\n",
         "natjoin: table \"A\", row 1 (line 4): an empty value in column \"v\"; column \"v\" is "
         "char(5): its values need single quotes (only a type that begins with a lowercase \"i\" "
         "takes unquoted values)\n"},
        {"a quote left open in the second table",
         "join(A, B)\n\nA(k int)\n1\n\nB(k int, v char(5))\n1, 'x'\n2, 'y\n3, 'z'\n",
         "natjoin: table \"B\": a quote opened on line 9 never closes\n"},
        {"a header cut short", "join(A, B)\n\nA(k int)\n1\n\n\nB(k int, v char(5)\n",
         "natjoin: table \"B\": its header, which starts on line 7, has no \")\"\n"},
        {"a join line without its \")\"", "\n\njoin(A, B\n\nA\n",
         "natjoin: the join line's \"(\" on line 3 has no \")\": the names were read up to the end "
         "of the file (line 5)\n"},
    };
    for (const Eset& eset : esetek) EXPECT_EQ(Reszlet(eset.bemenet), eset.vart) << eset.mi;
}

// Without the input's bytes (their copy in the output could not be written)
// the details still say what is wrong, and that the line cannot be told,
// never a line of an input they cannot see.
TEST(HibaReszletekTest, WithoutTheInputsBytesTheLineCannotBeTold) {
    const std::string nemTudni =
        " (the line cannot be told: the input was not kept, and its copy could not be written "
        "into the output file)";
    const std::string bemenet = "join(A)\n\nA(k int)\n'1'\n\nB(k int)\n'2\n";
    // An output whose first write fails, as on a full disk: its file is gone.
    const std::string ki = ::testing::TempDir() + "natjoin_vak_" + std::to_string(getpid());
    KimenetiFajl kimenet;
    ASSERT_TRUE(kimenet.AtmenetitNyit(ki));
    IrasHibatBeallit(1);
    ASSERT_FALSE(kimenet.Ir(bemenet.data(), bemenet.size()));
    const BemenetBajtjai vak(&kimenet);
    ASSERT_FALSE(vak.Megvan());

    std::unique_ptr<Relacio> relacio = Betolt(bemenet);
    const Lista<Tabla>& tablak = relacio->getTablak();
    ASSERT_EQ(tablak.Elemszam(), 2);
    EXPECT_EQ(HibaReszletek(vak).RosszErtek(tablak.LekerdezRef(0), 0, 0),
              "table \"A\": a value in the wrong form; column \"k\" is int: its values take no "
              "quotes" +
                  nemTudni);
    EXPECT_EQ(HibaReszletek(vak).HianyosTabla(tablak.LekerdezRef(1), 1),
              "table \"B\": the table is incomplete" + nemTudni);
}
