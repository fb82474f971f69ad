// The CSV grammar: what records and fields a text reads as, wherever its
// pieces are cut, and that every field the writer writes reads back as
// itself.
#include "csv/csv_nyelvtan.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "containers/bajt_tar.h"
#include "csv/csv_iro.h"

namespace {

using namespace std::string_literals;
using Rekordok = std::vector<std::vector<std::string>>;

// Writes down what the machine reads.
struct Felvevo {
    Rekordok rekordok;
    std::vector<long long> sorok;  // the line each record began on
    std::vector<std::string> rekord;
    std::string mezo;
    const CsvSzoveg<Felvevo>* gep = nullptr;
    void MezoBajt(char c) { mezo += c; }
    void MezoBajtok(const char* p, std::size_t n) { mezo.append(p, n); }
    void MezoVege() {
        rekord.push_back(mezo);
        mezo.clear();
    }
    void RekordVege() {
        rekordok.push_back(rekord);
        rekord.clear();
        sorok.push_back(gep->RekordSora());
    }
};

struct Olvasva {
    Rekordok rekordok;
    std::vector<long long> sorok;
    bool zart;  // no quoted field was left open
    long long idezetSora;
};

// Reads `szoveg` in pieces of `darab` bytes (0: at once).
Olvasva NyelvtannalOlvas(const std::string& szoveg, std::size_t darab = 0) {
    Felvevo felvevo;
    CsvSzoveg<Felvevo> gep(felvevo);
    felvevo.gep = &gep;
    const std::size_t lepes = darab == 0 ? szoveg.size() + 1 : darab;
    for (std::size_t i = 0; i < szoveg.size(); i += lepes) {
        gep.Darab(szoveg.data() + i, std::min(lepes, szoveg.size() - i));
    }
    const bool zart = gep.Vege();
    return {felvevo.rekordok, felvevo.sorok, zart, gep.IdezetSora()};
}

TEST(CsvNyelvtanTest, ReadsRecordsAndFields) {
    struct Eset {
        const char* neve;
        std::string szoveg;
        Rekordok rekordok;
        std::vector<long long> sorok;
    };
    const Eset esetek[] = {
        {"nothing", "", {}, {}},
        {"LF ends", "a,b\n1,2\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"CR LF ends", "a,b\r\n1,2\r\n", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"no line end at the end", "a,b\n1,2", {{"a", "b"}, {"1", "2"}}, {1, 2}},
        {"empty fields", ",\n,x,\n", {{"", ""}, {"", "x", ""}}, {1, 2}},
        {"spaces are the fields'", " a , b \n", {{" a ", " b "}}, {1}},
        {"quotes hold commas and line ends",
         "\"a,b\",\"c\nd\",\"e\r\nf\"\nx,y,z\n",
         {{"a,b", "c\nd", "e\r\nf"}, {"x", "y", "z"}},
         {1, 4}},
        {"a doubled quote is one",
         "\"say \"\"hi\"\"\",\"\"\"\",\"\"\n",
         {{"say \"hi\"", "\"", ""}},
         {1}},
        {"a quote inside a bare field is its byte", "ab\"c,d\"\n", {{"ab\"c", "d\""}}, {1}},
        {"bytes after a closing quote join the field", "\"ab\"cd,\"x\" \n", {{"abcd", "x "}}, {1}},
        {"a lone CR is a byte", "a\rb,c\r\n\rd\n", {{"a\rb", "c"}, {"\rd"}}, {1, 2}},
        {"a CR before the end is a byte", "a,b\r", {{"a", "b\r"}}, {1}},
        {"CR CR LF", "a\r\r\n", {{"a\r"}}, {1}},
        {"empty lines hold no record", "\n\r\na\n\n\r\n\nb\n\n", {{"a"}, {"b"}}, {3, 7}},
        {"a quoted empty field is a record", "a\n\"\"\n", {{"a"}, {""}}, {1, 2}},
        {"a byte order mark is skipped",
         "\xEF\xBB\xBF"
         "a,b\n",
         {{"a", "b"}},
         {1}},
        {"only at the very start",
         "a\n\xEF\xBB\xBF"
         "b\n",
         {{"a"},
          {"\xEF\xBB\xBF"
           "b"}},
         {1, 2}},
        {"a start like a mark",
         "\xEF\xBB"
         "x\n\xEF",
         {{"\xEF\xBB"
           "x"},
          {"\xEF"}},
         {1, 2}},
        {"bytes above 0x7F and NUL are bytes", "\xC3\xA9,\0\n"s, {{"\xC3\xA9", "\0"s}}, {1}},
        {"a long bare field", std::string(100, 'x') + ",y\n", {{std::string(100, 'x'), "y"}}, {1}},
    };
    for (const Eset& eset : esetek) {
        // Whole, byte by byte, and in pieces of 7 and 16 bytes: a fast path
        // may not read differently from the machine.
        for (std::size_t darab : {0, 1, 7, 16}) {
            SCOPED_TRACE(std::string(eset.neve) + ", pieces of " + std::to_string(darab));
            const Olvasva o = NyelvtannalOlvas(eset.szoveg, darab);
            EXPECT_TRUE(o.zart);
            EXPECT_EQ(o.rekordok, eset.rekordok);
            EXPECT_EQ(o.sorok, eset.sorok);
        }
    }
}

TEST(CsvNyelvtanTest, TellsWhereAQuoteLeftOpenBegan) {
    struct Eset {
        std::string szoveg;
        long long sor;
    };
    const Eset esetek[] = {
        {"\"", 1},
        {"a,b\n1,\"2\n3,4\n", 2},
        {"a\n\"x\"\"\n", 2},
        {"a\n\n\"ok\"\n\"a\nb\nc", 4},
    };
    for (const Eset& eset : esetek) {
        for (std::size_t darab : {0, 1}) {
            SCOPED_TRACE(eset.szoveg);
            const Olvasva o = NyelvtannalOlvas(eset.szoveg, darab);
            EXPECT_FALSE(o.zart);
            EXPECT_EQ(o.idezetSora, eset.sor);
        }
    }
}

// Every field the writer writes, in any record, reads back as itself, and
// is quoted only where it must be.
TEST(CsvNyelvtanTest, WrittenFieldsReadBackAsThemselves) {
    std::mt19937 rng(27);
    const std::string bajtok = "ab ,\"\r\n\xEF\xBB\xBF";
    for (int proba = 0; proba < 2000; ++proba) {
        Rekordok rekordok;
        BajtTar szoveg;
        const int mezok = 1 + int(rng() % 3);
        for (int r = 0; r < 1 + int(rng() % 4); ++r) {
            std::vector<std::string> rekord;
            for (int m = 0; m < mezok; ++m) {
                // Short fields of any bytes; now and then a long one (whose
                // words the writer looks at at once) with a special byte or none.
                std::string mezo;
                if (rng() % 4 == 0) {
                    mezo.assign(1 + rng() % 40, 'a');
                    if (rng() % 2) mezo[rng() % mezo.size()] = bajtok[3 + rng() % 4];
                } else {
                    for (int h = int(rng() % 5); h > 0; --h) mezo += bajtok[rng() % bajtok.size()];
                }
                // Quoted exactly where it holds a comma, a quote, a CR or an LF.
                ASSERT_EQ(CsvIdezni(mezo.data(), mezo.size()),
                          mezo.find_first_of(",\"\r\n") != std::string::npos)
                    << mezo;
                if (m > 0) szoveg.Hozzaad(',');
                CsvCella(szoveg, mezo);
                rekord.push_back(mezo);
            }
            if (mezok == 1 && rekord[0].empty()) szoveg.Hozzaad("\"\"", 2);
            szoveg.Hozzaad('\n');
            rekordok.push_back(rekord);
        }
        // A first field that begins as a byte order mark does is written
        // in quotes by the header's writer; here the records stand after one.
        const std::string szovegKent = "x\n" + std::string(szoveg.Adat(), szoveg.Hossz());
        rekordok.insert(rekordok.begin(), std::vector<std::string>{"x"});
        const Olvasva o = NyelvtannalOlvas(szovegKent);
        ASSERT_TRUE(o.zart) << szovegKent;
        ASSERT_EQ(o.rekordok, rekordok) << szovegKent;
    }
}

}  // namespace
