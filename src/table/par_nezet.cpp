#include "table/par_nezet.h"

namespace {

// How many tables a row of the side stands for.
int Forrasai(const ParOldal& t) { return t.parok ? t.parok->Forrasok() : 1; }

}  // namespace

ParNezet::ParNezet(const ParOldal& a, const ParOldal& b, const int* maradoB, int marado,
                   int parok) {
    // A table of pairs passes on its own sources, so that no source is
    // itself made of pairs.
    const int forrasokA = Forrasai(a);
    forrasokSzama = forrasokA + Forrasai(b);
    forrasok.reset(new Forras[std::size_t(forrasokSzama)]);
    for (int f = 0; f < forrasokSzama; ++f) {
        const bool aResze = f < forrasokA;
        const ParOldal& t = aResze ? a : b;
        const int tf = aResze ? f : f - forrasokA;
        if (t.parok) {
            forrasok[f].ertekek = t.parok->forrasok[tf].ertekek;
            forrasok[f].oszlopok = t.parok->forrasok[tf].oszlopok;
        } else {
            forrasok[f].ertekek = t.ertekek;
            forrasok[f].oszlopok = t.oszlopok;
        }
        forrasok[f].sorok.Foglal(std::size_t(parok) + 1);
    }
    const int oszlopokA = a.oszlopok;
    const int oszlopok = oszlopokA + marado;
    oszlopForras.reset(new int[std::size_t(oszlopok) + 1]);
    forrasOszlop.reset(new int[std::size_t(oszlopok) + 1]);
    for (int o = 0; o < oszlopok; ++o) {
        const bool aResze = o < oszlopokA;
        const ParOldal& t = aResze ? a : b;
        const int to = aResze ? o : maradoB[o - oszlopokA];
        oszlopForras[o] = (aResze ? 0 : forrasokA) + (t.parok ? t.parok->oszlopForras[to] : 0);
        forrasOszlop[o] = t.parok ? t.parok->forrasOszlop[to] : to;
    }
}

void ParNezet::Par(const ParOldal& a, const ParOldal& b, int sorA, int sorB, int sor) {
    // Each source's row: the row itself, or the row number it stands for there.
    int f = 0;
    auto felvesz = [&](const ParOldal& t, int s) {
        if (!t.parok) {
            forrasok[f++].sorok[std::size_t(sor)] = s;
            return;
        }
        for (int tf = 0; tf < t.parok->forrasokSzama; ++tf, ++f) {
            forrasok[f].sorok[std::size_t(sor)] = t.parok->forrasok[tf].sorok[std::size_t(s)];
        }
    };
    felvesz(a, sorA);
    felvesz(b, sorB);
}
