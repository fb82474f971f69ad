// The join checked against the pair-matrix algorithm written plainly: every
// pair of rows is built, filtered, rendered as a result table text and parsed
// back. Thousands of small random inputs must give the same table or the same
// message both ways.
#include <gtest/gtest.h>

#include <cstdio>
#include <deque>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "relation/diagnosztika/uzenetek.h"
#include "relation/futas.h"
#include "rendszer/atmeneti_fajl.h"
#include "rendszer/memoria.h"
#include "rendszer/szalak.h"
#include "segito.h"

namespace {

const std::string NINCS_HIBA = "(no error)";

// The message a table is refused with before a pass uses it, or "".
std::string Hibaja(const Tabla& t) {
    if (!t.Teljes()) return HibasTabla(t.getNev());
    std::vector<std::string> latott;
    for (int o = 0; o < t.getOszlopokSzama(); ++o) {
        std::string nev = t.Attrib().Lekerdez(o);
        bool ismetelt = std::find(latott.begin(), latott.end(), nev) != latott.end();
        latott.push_back(nev);
        if (ismetelt || nev == "-1" || nev.find('|') != std::string::npos || !t.OszlopRendben(o)) {
            return HibasOszlop(t.getNev(), nev);
        }
    }
    return "";
}

struct Kimenet {
    std::string uzenet;
    std::string fajl;  // what the writer gives: the output file, or its message
};

// What the writer gives for the final table: the output file's text, or the
// message it refuses the table with.
std::string Irasa(const std::string& bemenet, const Tabla* tabla) {
    if (tabla == nullptr) return bemenet + "\n";
    if (!tabla->Teljes()) return HibasTabla(tabla->getNev());
    for (int o = 0; o < tabla->getOszlopokSzama(); ++o) {
        if (!tabla->OszlopRendben(o))
            return HibasOszlop(tabla->getNev(), tabla->Attrib().Lekerdez(o));
    }
    return bemenet + "\n" + Kiiras(*tabla);
}

Kimenet ModellJoin(const std::string& bemenet) {
    auto r = Betolt(bemenet);
    std::vector<Tabla> tablak;
    for (int i = 0; i < r->getTablakSzama(); ++i) tablak.push_back(r->getTablak().Lekerdez(i));
    std::deque<std::string> nevek;
    for (const std::string& nev : Elemei(r->getJoinTablak())) nevek.push_back(nev);
    auto keres = [&](const std::string& nev) {
        int talalat = -100;
        for (std::size_t i = 0; i < tablak.size(); ++i) {
            if (tablak[i].getNev() == nev) talalat = int(i);
        }
        return talalat;
    };

    const std::size_t n = nevek.size();
    bool elsoMenet = true;
    for (std::size_t menet = 0; menet + 1 < n; ++menet) {
        int posA = keres(nevek[0]), posB = keres(nevek[1]);
        if (posA == -100 || posB == -100) return {HELYTELEN_JOIN, HELYTELEN_JOIN};
        const Tabla a = tablak[posA];
        const Tabla b = tablak[posB];
        for (const Tabla* t : {&a, &b}) {
            std::string hiba = Hibaja(*t);
            if (!hiba.empty()) return {hiba, hiba};
        }
        const int oA = a.getOszlopokSzama(), oB = b.getOszlopokSzama();
        const int sA = a.getSorokSzama(), sB = b.getSorokSzama();

        std::vector<std::string> kozos, attribok, tipusok;
        std::vector<bool> kozosB(oB, false);
        for (int o = 0; o < oA; ++o) {
            attribok.push_back(a.Attrib().Lekerdez(o));
            tipusok.push_back(a.getTipus().Lekerdez(o));
            int ob = b.OszlopIndex(attribok.back());
            if (ob >= 0) {
                kozos.push_back(attribok.back());
                kozosB[ob] = true;
            }
        }
        for (int o = 0; o < oB; ++o) {
            if (kozosB[o]) continue;
            attribok.push_back(b.Attrib().Lekerdez(o));
            tipusok.push_back(b.getTipus().Lekerdez(o));
        }

        std::vector<std::vector<std::string>> matrix(sA * sB, std::vector<std::string>(oA + oB));
        for (int p = 0; p < sA * sB; ++p) {
            for (int c = 0; c < oA; ++c) matrix[p][c] = a.ElemetKerdez(p / sB, c);
            for (int c = oA; c < oA + oB; ++c) matrix[p][c] = b.ElemetKerdez(p % sB, c - oA);
        }

        std::string szoveg = "result(";
        for (std::size_t k = 0; k < attribok.size(); ++k) {
            szoveg += attribok[k] + " " + tipusok[k];
            if (k + 1 < attribok.size()) szoveg += ", ";
        }
        szoveg += ")";
        std::string sorok;
        for (const auto& par : matrix) {
            bool egyezik = true;
            for (const std::string& nev : kozos) {
                if (par[a.OszlopIndex(nev)] != par[oA + b.OszlopIndex(nev)]) egyezik = false;
            }
            if (!egyezik) continue;
            std::string sor;
            for (int c = 0; c < oA + oB; ++c) {
                if (c >= oA && kozosB[c - oA]) continue;
                sor += par[c] + ",";
            }
            sor.pop_back();
            sorok += sor + " ";
        }
        szoveg = szoveg + " " + sorok + " |";
        if (sorok.empty()) return {UresJoin(nevek[0], nevek[1]), UresJoin(nevek[0], nevek[1])};

        nevek.pop_front();
        nevek.pop_front();
        nevek.push_front("result");
        if (!elsoMenet) tablak.pop_back();
        elsoMenet = false;
        Tabla eredmeny;
        eredmeny.TablatKeszit(szoveg);
        tablak.push_back(eredmeny);
    }
    if (tablak.empty()) return {NINCS_HIBA, Irasa(bemenet, nullptr)};
    return {NINCS_HIBA, Irasa(bemenet, &tablak.back())};
}

// The join as the program runs it: the passes alone, for their message, and
// a whole run streaming the result into the output file.
Kimenet ValodiJoin(const std::string& bemenet) {
    Kimenet kimenet;
    auto r = Betolt(bemenet);
    kimenet.uzenet = VegzetesUzenete([&] { r->Join(); });

    const std::string be = ::testing::TempDir() + "natjoin_modell_be_" + std::to_string(getpid());
    const std::string ki = ::testing::TempDir() + "natjoin_modell_ki_" + std::to_string(getpid());
    std::ofstream(be, std::ios::binary) << bemenet;
    std::remove(ki.c_str());
    // The run as the program makes it: the input read in pieces, its copy
    // written into the output's temporary file and read back from there.
    std::string uzenet = VegzetesUzenete([&] { Futtat(be, ki, false); });
    kimenet.fajl = uzenet == NINCS_HIBA ? Beolvas(ki) : uzenet;
    std::remove(be.c_str());
    std::remove(ki.c_str());
    return kimenet;
}

// Random small inputs: shared and unshared names, matching and clashing
// values, quoted texts with commas and spaces, and now and then a value that
// breaks a table (an odd quote, a bar, a value in the wrong kind of column).
std::string VeletlenBemenet(std::mt19937& rng) {
    auto valaszt = [&](const std::vector<std::string>& v) { return v[rng() % v.size()]; };
    const std::vector<std::string> tablaNevek = {"A", "B", "C", "result"};
    const std::vector<std::string> attribNevek = {"a", "b", "c", "d"};
    const std::vector<std::string> szamok = {"1", "2", "10", "010", ""};
    const std::vector<std::string> szovegek = {"'p'", "'q r'", "'s, t'", "'P'", "''", "'it''s'"};
    const std::vector<std::string> furcsak = {"'", "|", "a'b", "'x", "''''"};

    std::string blokkok;
    const int tablakSzama = 2 + rng() % 3;
    std::vector<std::string> hasznalt;
    for (int t = 0; t < tablakSzama; ++t) {
        std::string nev = tablaNevek[t];
        hasznalt.push_back(nev);
        std::vector<std::string> sajat = attribNevek;
        std::shuffle(sajat.begin(), sajat.end(), rng);
        const int oszlopok = 1 + rng() % 3;
        std::vector<bool> szamos;
        blokkok += nev + "(";
        int nyitott = 0;  // type texts left with an open parenthesis
        for (int o = 0; o < oszlopok; ++o) {
            std::string attrib = rng() % 40 == 0 ? sajat[0] : sajat[o];
            bool intTipus = attrib == "a" || attrib == "c";
            if (rng() % 15 == 0) intTipus = !intTipus;
            szamos.push_back(intTipus);
            std::string tipus = intTipus ? " int" : " char(5)";
            if (!intTipus && rng() % 25 == 0) {
                tipus = " char(5";
                ++nyitott;
            }
            blokkok += (o ? ", " : "") + attrib + tipus;
        }
        blokkok += std::string(nyitott, ')') + ")\n";
        const int sorok = rng() % 6;
        for (int s = 0; s < sorok; ++s) {
            for (int o = 0; o < oszlopok; ++o) {
                std::string ertek = szamos[o] ? valaszt(szamok) : valaszt(szovegek);
                if (rng() % 60 == 0) ertek = valaszt(furcsak);
                blokkok += (o ? (rng() % 2 ? ", " : ",") : "") + ertek;
            }
            blokkok += "\n";
        }
        blokkok += "\n";
    }
    std::string fejlec = "join(";
    const int nevek = 2 + rng() % 3;
    for (int i = 0; i < nevek; ++i) {
        fejlec += (i ? ", " : "") + (rng() % 30 == 0 ? std::string("X") : valaszt(hasznalt));
    }
    return fejlec + ")\n" + blokkok;
}

// The output of a whole run, or its message.
std::string FuttatasKimenete(const std::string& bemenet) {
    const std::string be = ::testing::TempDir() + "natjoin_modell_be_" + std::to_string(getpid());
    const std::string ki = ::testing::TempDir() + "natjoin_modell_ki_" + std::to_string(getpid());
    std::ofstream(be, std::ios::binary) << bemenet;
    std::remove(ki.c_str());
    const std::string uzenet = VegzetesUzenete([&] { Futtat(be, ki, false); });
    const std::string kimenet = uzenet == NINCS_HIBA ? Beolvas(ki) : uzenet;
    std::remove(be.c_str());
    std::remove(ki.c_str());
    return kimenet;
}

// Within the default budget, one of 64 bytes and one of a byte (every pass
// cut into parts in temporary files), on one thread and on three: the same
// output as the pair matrix gives (every input on the run's own threads, a
// fourth of them in all six ways).
TEST(JoinModellTest, FastJoinMatchesThePairMatrix) {
    std::mt19937 rng(2026);
    int eredmenyes = 0;
    const std::uint64_t keretek[] = {0, 64, 1};
    for (int kor = 0; kor < 4000; ++kor) {
        std::string bemenet = VeletlenBemenet(rng);
        Kimenet modell = ModellJoin(bemenet);
        Kimenet valodi = ValodiJoin(bemenet);
        ASSERT_EQ(valodi.uzenet, modell.uzenet) << bemenet;
        ASSERT_EQ(valodi.fajl, modell.fajl) << bemenet;
        for (const std::uint64_t keret : keretek) {
            if (kor % 4 != 0) break;
            KeretBeallitva beallitva(keret);
            for (int szalak : {1, 3}) {
                SzalakBeallitva szalakkal(szalak);
                ASSERT_EQ(FuttatasKimenete(bemenet), modell.fajl)
                    << "budget " << keret << ", " << szalak << " threads\n"
                    << bemenet;
            }
        }
        if (modell.uzenet == NINCS_HIBA) ++eredmenyes;
    }
    EXPECT_GT(eredmenyes, 400) << "too few random inputs reach a result";
}

}  // namespace

namespace {

// With budgets far too small for them, the tables drop their values (read
// again from the input's copy), every pass reads A row by row against B in
// memory (a budget of a few KiB) or cut into parts in temporary files (a
// budget of one byte), and the results go to temporary files: the output
// and the messages must be those of the run in memory, byte for byte.
TEST(JoinModellTest, SpillingGivesTheSameOutput) {
    std::mt19937 rng(2027);
    const std::uint64_t keretek[] = {1, 64, 4000};
    long long fajlok[3] = {0, 0, 0};
    for (int kor = 0; kor < 400; ++kor) {
        const std::string bemenet = VeletlenBemenet(rng);
        const std::string vart = FuttatasKimenete(bemenet);
        for (int k = 0; k < 3; ++k) {
            KeretBeallitva beallitva(keretek[k]);
            // On one thread the parts are cut and joined one after the
            // other; on three, units of the same lists run at once.
            for (int szalak : {1, 3}) {
                SzalakBeallitva szalakkal(szalak);
                const long long elotte = AtmenetiFajlokSzama();
                ASSERT_EQ(FuttatasKimenete(bemenet), vart)
                    << "budget " << keretek[k] << ", " << szalak << " threads\n"
                    << bemenet;
                fajlok[k] += AtmenetiFajlokSzama() - elotte;
            }
        }
    }
    EXPECT_GT(fajlok[0], 4000) << "a budget of a byte cuts every pass into parts";
    EXPECT_GT(fajlok[1], 1000) << "so does a budget of 64 bytes";
}

}  // namespace
