// Loading a CSV text into a table: the columns, the rows, every value as its
// text, and the detail line of each fault.
#include "csv/csv_betolto.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "table/tabla.h"

namespace {

using namespace std::string_literals;

// The text in pieces of `darab` bytes (a DarabForras).
struct Darabok {
    std::string szoveg;
    std::size_t darab;
    std::size_t hol = 0;
    // Hands out the next piece of at most darab bytes and advances hol; it returns false once the
    // text is used up, so an empty text yields no piece.
    static bool Kovetkezo(void* forras, const char** eleje, std::size_t* hossz) {
        Darabok& d = *static_cast<Darabok*>(forras);
        if (d.hol >= d.szoveg.size()) return false;
        *eleje = d.szoveg.data() + d.hol;
        *hossz = std::min(d.darab, d.szoveg.size() - d.hol);
        d.hol += *hossz;
        return true;
    }
};

// Loads szoveg under the table name t through a TablaEpito, in pieces of darab bytes, and returns
// the loader's fault, which tests as false when there is none.
CsvHiba CsvSzovegetBetolt(const std::string& szoveg, Tabla& tabla, std::size_t darab = 1 << 16) {
    Darabok darabok{szoveg, darab};
    TablaEpito epito(tabla);
    return CsvTablatOlvas(&Darabok::Kovetkezo, &darabok, "t", epito);
}

TEST(CsvBetoltoTest, TheHeaderNamesTheColumnsAndEveryRecordIsARow) {
    // A byte order mark starts the text. The header's third name 'x keeps its quote, and a quoted
    // field holds a comma, doubled quotes and an LF. An empty line holds no record, and ,, is a
    // row of three empty fields.
    const std::string szoveg =
        "\xEF\xBB\xBF"
        "id,name,'x\r\n"
        "1,\"Kiss, Anna\",\r\n"
        "01,'quoted',\"a \"\"b\"\"\nc\"\r\n"
        "\r\n"
        ",,\r\n";
    // Pieces of 1 and 3 bytes cut the mark, the CR LF pairs and the quoted fields apart; the table
    // must come out the same as from one piece.
    for (std::size_t darab : {std::size_t(1), std::size_t(3), std::size_t(1) << 16}) {
        SCOPED_TRACE(darab);
        Tabla tabla;
        ASSERT_FALSE(CsvSzovegetBetolt(szoveg, tabla, darab));
        EXPECT_TRUE(tabla.Teljes());
        EXPECT_EQ(tabla.getNev(), "t");
        ASSERT_EQ(tabla.getOszlopokSzama(), 3);
        EXPECT_EQ(tabla.AttribNev(0), "id");
        EXPECT_EQ(tabla.AttribNev(2), "'x");
        // Columns are untyped: the type text is empty, and 01 stays 01.
        EXPECT_EQ(tabla.TipusSzoveg(0), "");
        const std::vector<std::vector<std::string>> sorok = {
            {"1", "Kiss, Anna", ""}, {"01", "'quoted'", "a \"b\"\nc"}, {"", "", ""}};
        ASSERT_EQ(tabla.getSorokSzama(), 3);
        for (int s = 0; s < 3; ++s) {
            for (int o = 0; o < 3; ++o) {
                EXPECT_EQ(tabla.Ertek(s, o), sorok[s][o]);
                // Whatever a value begins with, its column holds it.
                EXPECT_TRUE(tabla.OszlopRendben(o));
            }
        }
    }
}

TEST(CsvBetoltoTest, EveryFaultNamesItsLine) {
    struct Eset {
        std::string szoveg;
        std::string reszlet;
    };
    const Eset esetek[] = {
        {"",
         "f.csv:1: the file is empty; a CSV table begins with a header record that names "
         "its columns, such as id,name"},
        {"\n\r\n\n",
         "f.csv:1: the file is empty; a CSV table begins with a header record that "
         "names its columns, such as id,name"},
        {"\xEF\xBB\xBF",
         "f.csv:1: the file is empty; a CSV table begins with a header record "
         "that names its columns, such as id,name"},
        {"a,b\n1,2\n3,4,5\n",
         "f.csv:3: this record has 3 fields, but the header has 2; a field that holds a comma "
         "goes in double quotes (\"a,b\")"},
        {"a,b\n\n\"x\ny\"\n",
         "f.csv:3: this record has 1 field, but the header has 2; every record needs a field "
         "for each column (an empty one is nothing between two commas)"},
        {"a\n1\n2,",
         "f.csv:3: this record has 2 fields, but the header has 1; a field that holds a comma "
         "goes in double quotes (\"a,b\")"},
        {"a,b\n1,\"2\n3,4\n",
         "f.csv:2: the quoted field that opens on this line is never closed; a double quote "
         "inside a quoted field is written twice (\"\")"},
        {"\n\"a\",b,\"a\"\n1,2,3\n",
         "f.csv:2: the header names \"a\" twice (columns 1 and 3); rename one of them, since "
         "a table's columns need names of their own"},
        {"x,,y,\n",
         "f.csv:1: the header names \"\" twice (columns 2 and 4); rename one of them, since a "
         "table's columns need names of their own"},
    };
    for (const Eset& eset : esetek) {
        SCOPED_TRACE(eset.szoveg);
        Tabla tabla;
        const CsvHiba hiba = CsvSzovegetBetolt(eset.szoveg, tabla);
        ASSERT_TRUE(hiba);
        EXPECT_EQ(CsvHibaSzovege("f.csv", hiba), eset.reszlet);
    }
}

// The name is the last path part with one trailing .csv dropped, in upper or lower case; a name
// that is only .csv, or ends in another suffix, stays whole.
TEST(CsvBetoltoTest, TheTableIsNamedAfterItsFile) {
    const std::pair<std::string, std::string> esetek[] = {
        {"emp.csv", "emp"}, {"data/emp.csv", "emp"},    {"/x/y/Dept.CSV", "Dept"},
        {"emp", "emp"},     {".csv", ".csv"},           {"a.csv.csv", "a.csv"},
        {"-", "-"},         {"dir.csv/t.tsv", "t.tsv"},
    };
    for (const auto& eset : esetek) EXPECT_EQ(CsvTablaNev(eset.first), eset.second) << eset.first;
}

}  // namespace
