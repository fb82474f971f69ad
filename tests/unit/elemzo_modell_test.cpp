// The loader's block cutting and the table parser, each checked against a
// plain character-by-character model of its rules, on random texts made of
// the characters that steer them.
#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "relation/betoltes/betolto.h"
#include "table/tabla.h"

namespace {

// The block texts of an input, one character at a time (text mode first).
std::vector<std::string> ModellBlokkok(std::string bemenet) {
    std::string szoveg;
    for (std::size_t i = 0; i < bemenet.size(); ++i) {
        if (bemenet[i] == '\r' && i + 1 < bemenet.size() && bemenet[i + 1] == '\n') continue;
        szoveg += bemenet[i];
    }
    std::size_t p = 0;
    auto kovetkezo = [&]() -> int {
        return p < szoveg.size() ? static_cast<unsigned char>(szoveg[p++]) : -1;
    };
    int c;
    do {
        c = kovetkezo();
    } while (c != '(' && c != -1);
    if (c == -1) return {"cut short"};
    c = kovetkezo();
    while (c != ')') {
        while (c == ' ') c = kovetkezo();
        while (c != ',' && c != ')' && c != -1) c = kovetkezo();
        if (c == -1) return {"cut short"};
        if (c == ',') c = kovetkezo();
    }
    do {
        c = kovetkezo();
    } while (c == '\n');
    std::vector<std::string> blokkok;
    while (c != -1) {
        std::string blokk;
        bool elso = true, idezo = false, ures = false;
        while (!ures && c != -1) {
            if (c == ' ') {
                if (elso || idezo) blokk += ' ';
            } else if (c != '\n') {
                blokk += static_cast<char>(c);
                if (c == '\'' && !elso) idezo = !idezo;
            }
            int n = kovetkezo();
            if (n == '\n' && c == '\n') {
                blokk += ' ';
                ures = true;
            }
            if (n == '\n' && !elso) blokk += ' ';
            if (n == '\n' && elso) {
                blokk += ' ';
                elso = false;
            }
            c = n;
        }
        while (c == '\n') c = kovetkezo();
        blokkok.push_back(blokk + " | ");
    }
    return blokkok;
}

std::vector<std::string> ValodiBlokkok(const std::string& bemenet) {
    Betolto betolto(bemenet.data(), bemenet.size());
    Lista<std::string> nevek;
    if (!betolto.FejlecetOlvas(nevek)) return {"cut short"};
    std::vector<std::string> blokkok;
    std::string szoveg;
    while (betolto.KovetkezoBlokk(szoveg)) blokkok.push_back(szoveg);
    return blokkok;
}

// The stored values of a table text's data, parsed one character at a time:
// for each column its unquoted values, then its quoted ones, each in row
// order; "incomplete" when the rules say so.
std::string ModellErtekek(const std::string& s, int oszlopok, std::size_t p) {
    const std::size_t n = s.size();
    std::vector<std::string> szam(oszlopok), szoveg(oszlopok);
    bool idezett = false;
    while (p < n && s[p] == ' ') ++p;
    while (true) {
        if (p >= n) return "incomplete";
        if (s[p] == '|') break;
        for (int o = 0; o < oszlopok; ++o) {
            if (p >= n) return "incomplete";
            std::string ertek;
            if (s[p] == '\'') idezett = !idezett;
            while (p < n && (idezett || (s[p] != ',' && s[p] != ' '))) {
                ertek += s[p];
                ++p;
                if (p < n && s[p] == '\'') idezett = !idezett;
            }
            if (p >= n) return "incomplete";
            (!ertek.empty() && ertek[0] == '\'' ? szoveg : szam)[o] += "[" + ertek + "]";
            ++p;
        }
        while (p < n && s[p] == ' ') ++p;
    }
    std::string kimenet;
    for (int o = 0; o < oszlopok; ++o) kimenet += szam[o] + szoveg[o] + "/";
    return kimenet;
}

// Every value of column `o` of a table, whichever list it lies in: its
// unquoted values, then its quoted ones, each in row order.
template <typename F>
void OszlopErtekei(const Tabla& t, int o, F f) {
    for (bool idezett : {false, true}) {
        for (int sor = 0; sor < t.getSorokSzama(); ++sor) {
            const std::string_view ertek = t.Ertek(sor, o);
            if ((!ertek.empty() && ertek[0] == '\'') == idezett) f(ertek);
        }
    }
}

// The same read from a parsed table.
std::string ValodiErtekek(const Tabla& t) {
    if (!t.Teljes()) return "incomplete";
    std::string kimenet;
    for (int o = 0; o < t.getOszlopokSzama(); ++o) {
        OszlopErtekei(t, o,
                      [&](std::string_view ertek) { kimenet += "[" + std::string(ertek) + "]"; });
        kimenet += "/";
    }
    return kimenet;
}

std::string Veletlen(std::mt19937& rng, const std::string& abc, int hossz) {
    std::string s;
    for (int i = 0; i < hossz; ++i) s += abc[rng() % abc.size()];
    return s;
}

TEST(ElemzoModellTest, BlockCuttingFollowsItsRules) {
    std::mt19937 rng(7);
    const std::string abc = "ab  ''\n\n\n\r,()|";
    for (int kor = 0; kor < 20000; ++kor) {
        const std::string bemenet = "join(T)" + Veletlen(rng, abc, 1 + rng() % 60);
        ASSERT_EQ(ValodiBlokkok(bemenet), ModellBlokkok(bemenet)) << bemenet;
    }
}

TEST(ElemzoModellTest, ValueScanningFollowsItsRules) {
    std::mt19937 rng(11);
    const std::string abc = "ab1  ,,''|";
    for (int kor = 0; kor < 20000; ++kor) {
        const std::string fej = "T(a i, b c) ";
        const std::string szoveg = fej + Veletlen(rng, abc, rng() % 40) + (rng() % 4 ? "  |" : "");
        Tabla tabla;
        tabla.TablatKeszit(szoveg);
        ASSERT_EQ(ValodiErtekek(tabla), ModellErtekek(szoveg, 2, fej.size())) << szoveg;
    }
}

// Everything a loaded table holds, as text.
std::string TablaLeirasa(const Tabla& t) {
    std::string leiras = t.getNev() + (t.Teljes() ? " whole" : " incomplete") + " rows " +
                         std::to_string(t.getSorokSzama()) + ":";
    for (int o = 0; o < t.getOszlopokSzama(); ++o) {
        leiras += " [" + t.AttribNev(o) + "|" + t.TipusSzoveg(o) + "|" +
                  (t.OszlopRendben(o) ? "sound" : "mixed") + "|" + t.getOszlop(o) + "]";
    }
    for (int o = 0; o < t.getOszlopokSzama(); ++o) {
        OszlopErtekei(t, o,
                      [&](std::string_view ertek) { leiras += " <" + std::string(ertek) + ">"; });
    }
    return leiras;
}

// Loading a block as it is read gives the table that parsing its whole text
// gives, wherever the header ends and whatever the data lines hold.
TEST(ElemzoModellTest, LoadingAsReadGivesTheTableOfTheWholeText) {
    std::mt19937 rng(13);
    const std::string fejek[] = {
        "T(a int, b char) ",      "T(a i)", "T(a int,\n b c)", "T(a i)x\n",
        "T(a i, b c, c i)  \r\n", "T(a",    "T(a i) 'q'\n",    "T(a i)\n\n"};
    // Many stops, and long runs between them (read many bytes at a time).
    const std::string abcek[] = {"ab1  ,,,'''|\n\n\r",
                                 "abcdefghijklmnopqrstuvwxyz0123456789 ,'|\n\r"};
    for (int kor = 0; kor < 30000; ++kor) {
        std::string bemenet = "join(T)\n";
        const int blokkok = 1 + rng() % 3;
        const std::string& abc = abcek[kor % 2];
        for (int b = 0; b < blokkok; ++b) {
            bemenet +=
                fejek[rng() % 8] + "\n" + Veletlen(rng, abc, rng() % (kor % 2 ? 200 : 50)) + "\n\n";
        }
        if (rng() % 3 == 0) bemenet.resize(bemenet.size() - 1 - rng() % 3);
        Betolto szovegkent(bemenet.data(), bemenet.size());
        Betolto olvasva(bemenet.data(), bemenet.size());
        Lista<std::string> nevek;
        ASSERT_TRUE(szovegkent.FejlecetOlvas(nevek));
        ASSERT_TRUE(olvasva.FejlecetOlvas(nevek));
        std::string szoveg;
        while (true) {
            Tabla egeszbol;
            Tabla kozben;
            const bool van = szovegkent.KovetkezoBlokk(szoveg);
            ASSERT_EQ(olvasva.KovetkezoTabla(kozben), van) << bemenet;
            if (!van) break;
            egeszbol.TablatKeszit(szoveg);
            ASSERT_EQ(TablaLeirasa(kozben), TablaLeirasa(egeszbol)) << bemenet;
        }
    }
}

}  // namespace
