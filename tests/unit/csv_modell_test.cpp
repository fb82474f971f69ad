// natjoin --csv checked against the natural join written plainly: random
// tables, written as CSV files in every style the format allows, joined by
// the run as the program makes it (files in, the output file out) and by a
// nested loop over the tables' own values here; the output must be the
// model's CSV byte for byte, within the default budget and a budget of one
// byte (every table read again from its file, every pass in parts), on one
// thread and on three.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "containers/lista.h"
#include "csv/csv_futas.h"
#include "rendszer/memoria.h"
#include "rendszer/szalak.h"
#include "rendszer/vegzetes.h"
#include "segito.h"

namespace {

using Sor = std::vector<std::string>;

struct Tabla_ {
    std::string nev;  // the file's name without .csv
    Sor oszlopok;
    std::vector<Sor> sorok;
};

// A field as the output writes it: bare unless it holds a comma, a quote,
// a CR or an LF.
std::string Mezo(const std::string& ertek) {
    if (ertek.find_first_of(",\"\r\n") == std::string::npos) return ertek;
    std::string ki = "\"";
    for (char c : ertek) ki += c == '"' ? std::string("\"\"") : std::string(1, c);
    return ki + "\"";
}

std::string Rekord(const Sor& mezok) {
    if (mezok.size() == 1 && mezok[0].empty()) return "\"\"\n";
    std::string ki;
    for (std::size_t i = 0; i < mezok.size(); ++i) ki += (i ? "," : "") + Mezo(mezok[i]);
    return ki + "\n";
}

// The join of the tables from left to right, as CSV; whether a pass had no
// common column, and whether the result is empty.
struct Modell {
    std::string csv;
    bool kozosNelkul = false;
    bool ures = false;
};

Modell CsvModellJoin(const std::vector<Tabla_>& tablak) {
    Modell m;
    Sor oszlopok = tablak[0].oszlopok;
    std::vector<Sor> sorok = tablak[0].sorok;
    for (std::size_t t = 1; t < tablak.size(); ++t) {
        const Tabla_& b = tablak[t];
        std::vector<std::pair<std::size_t, std::size_t>> kozos;  // (in A, in B)
        std::vector<std::size_t> marado;
        for (std::size_t j = 0; j < b.oszlopok.size(); ++j) {
            bool talalt = false;
            for (std::size_t i = 0; i < oszlopok.size(); ++i) {
                if (oszlopok[i] == b.oszlopok[j]) {
                    kozos.push_back({i, j});
                    talalt = true;
                }
            }
            if (!talalt) marado.push_back(j);
        }
        if (kozos.empty()) m.kozosNelkul = true;
        std::vector<Sor> uj;
        for (const Sor& sa : sorok) {
            for (const Sor& sb : b.sorok) {
                bool egyezik = true;
                for (auto [i, j] : kozos) egyezik = egyezik && sa[i] == sb[j];
                if (!egyezik) continue;
                Sor sor = sa;
                for (std::size_t j : marado) sor.push_back(sb[j]);
                uj.push_back(sor);
            }
        }
        for (std::size_t j : marado) oszlopok.push_back(b.oszlopok[j]);
        sorok = uj;
    }
    m.ures = sorok.empty();
    m.csv = Rekord(oszlopok);
    for (const Sor& s : sorok) m.csv += Rekord(s);
    return m;
}

// The table as a CSV file in a random style: LF or CR LF, a byte order
// mark or none, fields quoted where they must be and now and then where
// they need not, empty lines between records, the last line end or none.
std::string CsvSzovege(const Tabla_& t, std::mt19937& rng) {
    const std::string sorvege = rng() % 2 ? "\r\n" : "\n";
    std::string ki = rng() % 4 == 0 ? "\xEF\xBB\xBF" : "";
    auto rekord = [&](const Sor& mezok) {
        for (std::size_t i = 0; i < mezok.size(); ++i) {
            if (i > 0) ki += ',';
            const std::string& e = mezok[i];
            const bool kell = e.find_first_of(",\"\r\n") != std::string::npos ||
                              (mezok.size() == 1 && e.empty()) ||
                              (&mezok == &t.oszlopok && i == 0 && e.rfind("\xEF\xBB\xBF", 0) == 0);
            if (kell || rng() % 5 == 0) {
                ki += '"';
                for (char c : e) ki += c == '"' ? std::string("\"\"") : std::string(1, c);
                ki += '"';
            } else {
                ki += e;
            }
        }
    };
    rekord(t.oszlopok);
    for (const Sor& s : t.sorok) {
        ki += sorvege;
        if (rng() % 8 == 0) ki += sorvege;  // an empty line holds no record
        rekord(s);
    }
    if (rng() % 3 != 0) ki += sorvege;
    return ki;
}

// Up to four small tables of a few columns, keys drawn from a few values
// (quoted, empty, with line ends), so that rows pair and now and then do not
// and passes with no common column come up; or (`nagy`) two or three tables
// of up to `legtobbSor` rows that share a key column of many values.
std::vector<Tabla_> VeletlenTablak(std::mt19937& rng, int legtobbSor, bool nagy) {
    auto valaszt = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
    const std::vector<std::string> nevek = {"k", "m", "v", "w", "a,b", "q\"r", ""};
    const std::vector<std::string> kulcsok = {"1", "01", "", "a,b", "x\ny", "c\r\nd", " 1"};
    const std::vector<std::string> ertekek = {"p",   "say \"hi\"", "",   "\xC3\xA9", "r\rs",
                                              "'t'", "u,v",        "\"", "w\n"};
    const int darab = nagy ? 2 + int(rng() % 2) : 1 + int(rng() % 4);
    std::vector<Tabla_> tablak;
    for (int t = 0; t < darab; ++t) {
        Tabla_ tabla;
        tabla.nev = "t" + std::to_string(t);
        std::vector<std::string> sajat = nevek;
        std::shuffle(sajat.begin(), sajat.end(), rng);
        tabla.oszlopok.assign(sajat.begin(), sajat.begin() + 1 + rng() % 3);
        if (nagy &&
            std::find(tabla.oszlopok.begin(), tabla.oszlopok.end(), "k") == tabla.oszlopok.end()) {
            tabla.oszlopok.push_back("k");
        }
        const int kulcsfajta = 1 + int(rng() % kulcsok.size());
        const int sorok = int(rng() % (legtobbSor + 1));
        for (int s = 0; s < sorok; ++s) {
            Sor sor;
            for (const std::string& o : tabla.oszlopok) {
                if (nagy && o == "k") {
                    sor.push_back(std::to_string(rng() % (legtobbSor / 2 + 1)));
                } else if (!nagy && (o == "k" || o == "m" || o == "")) {
                    sor.push_back(kulcsok[rng() % kulcsfajta]);
                } else {
                    sor.push_back(valaszt(ertekek));
                }
            }
            tabla.sorok.push_back(sor);
        }
        tablak.push_back(tabla);
    }
    return tablak;
}

struct CsvFutas {
    std::string uzenet;  // "(no error)" or what the run ended with on standard output
    std::string kimenet;
    std::string hibakimenet;
    std::string fajl;
};

// The run as the program makes it, on the tables written as files.
CsvFutas CsvJoin(const std::vector<Tabla_>& tablak, std::mt19937& rng) {
    const std::string mappa = ::testing::TempDir() + "natjoin_csv_" + std::to_string(getpid());
    Lista<std::string> fajlok;
    for (const Tabla_& t : tablak) {
        const std::string nev = mappa + "_" + t.nev + ".csv";
        std::ofstream(nev, std::ios::binary) << CsvSzovege(t, rng);
        fajlok.Betesz(nev);
    }
    const std::string ki = mappa + "_out.csv";
    std::remove(ki.c_str());
    CsvFutas futas;
    {
        VegzetesFigyelo figyelo;
        futas.uzenet = "(no error)";
        try {
            CsvFuttat(fajlok, ki);
        } catch (const FutasVegeKivetel&) {
            futas.uzenet = figyelo.Kimenet();
        }
        futas.kimenet = figyelo.Kimenet();
        futas.hibakimenet = figyelo.Hibakimenet();
    }
    futas.fajl = Beolvas(ki);
    std::remove(ki.c_str());
    fajlok.Bejar([](const std::string& nev) { std::remove(nev.c_str()); });
    return futas;
}

// Restores what a case changes of the run's settings.
struct Beallitasok {
    Beallitasok(std::uint64_t keret, int szalak) {
        MemoriaKeretetBeallit(keret);
        SzalakSzamatBeallit(szalak);
    }
    ~Beallitasok() {
        MemoriaKeretetBeallit(0);
        SzalakSzamatBeallit(0);
        UzenetNelkulVegzodik(false);
    }
};

void Osszevet(int probak, int legtobbSor, bool nagy, unsigned mag) {
    for (std::uint64_t keret : {std::uint64_t(0), std::uint64_t(1)}) {
        for (int szalak : {1, 3}) {
            const Beallitasok beallitasok(keret, szalak);
            std::mt19937 rng(mag);
            for (int proba = 0; proba < probak; ++proba) {
                const std::vector<Tabla_> tablak = VeletlenTablak(rng, legtobbSor, nagy);
                const Modell modell = CsvModellJoin(tablak);
                const CsvFutas futas = CsvJoin(tablak, rng);
                const std::string mi = "budget " + std::to_string(keret) + ", " +
                                       std::to_string(szalak) + " threads, case " +
                                       std::to_string(proba);
                ASSERT_EQ(futas.uzenet, "(no error)") << mi << "\n" << futas.hibakimenet;
                EXPECT_EQ(futas.kimenet, "") << mi;
                ASSERT_EQ(futas.fajl, modell.csv) << mi;
                const bool uresJelzes =
                    futas.hibakimenet.find("so the result has no rows") != std::string::npos;
                const bool kozosJelzes =
                    futas.hibakimenet.find("no attribute in common") != std::string::npos;
                EXPECT_EQ(uresJelzes, modell.ures) << mi << "\n" << futas.hibakimenet;
                EXPECT_EQ(kozosJelzes, modell.kozosNelkul) << mi << "\n" << futas.hibakimenet;
            }
        }
    }
}

TEST(CsvModellTest, SmallTablesJoinAsTheNestedLoopDoes) { Osszevet(250, 8, false, 2027); }

// Enough rows that a pass cuts its tables into parts and joins them on
// several threads.
TEST(CsvModellTest, LargerTablesJoinAsTheNestedLoopDoes) { Osszevet(6, 3000, true, 4054); }

}  // namespace

// A CSV run ends as a filter only while it runs: whether it succeeds or
// fails, a run of the own format after it in the same process ends with its
// message and its key wait again.
TEST(CsvModellTest, TheFiltersEndingLastsOnlyWhileItsRunDoes) {
    std::mt19937 rng(7);
    const Tabla_ jo{"A", {"k"}, {{"1"}, {"2"}}};
    const Tabla_ rossz{"B", {"k", "v"}, {{"1"}}};  // a record short of a field: an error
    for (const auto& tablak : {std::vector<Tabla_>{jo}, std::vector<Tabla_>{jo, rossz}}) {
        CsvJoin(tablak, rng);
        EXPECT_FALSE(UzenetNelkulVegzodik(false)) << tablak.size() << " file(s)";
    }
}
