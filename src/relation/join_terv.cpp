#include "relation/join_terv.h"

#include <cstdint>

namespace {

// Appends one cell to a key text, prefixed by its length (7 bits a byte, the
// high bit marking that more follow), so that different cell sequences never
// give the same key.
void KulcshozAd(std::string& kulcs, const std::string& cella) {
    std::size_t hossz = cella.size();
    while (hossz >= 0x80) {
        kulcs += static_cast<char>(0x80 | (hossz & 0x7F));
        hossz >>= 7;
    }
    kulcs += static_cast<char>(hossz);
    kulcs += cella;
}

}  // namespace

JoinTerv::JoinTerv(const Tabla& a, const Tabla& b, const Lista<std::string>& azonosAttribok,
                   bool szovegkent)
    : a(a), b(b), csoportok(b.getSorokSzama()), elsoB(new int[a.getSorokSzama() + 1]) {
    const int kozosek = azonosAttribok.Elemszam();
    const int oszlopokB = b.getOszlopokSzama();
    std::unique_ptr<int[]> kozosA(new int[kozosek + 1]);
    std::unique_ptr<int[]> kozosB(new int[kozosek + 1]);
    std::unique_ptr<bool[]> kihagyB(new bool[oszlopokB + 1]());
    for (int k = 0; k < kozosek; ++k) {
        const std::string& nev = azonosAttribok.LekerdezRef(k);
        kozosA[k] = a.OszlopIndex(nev);
        kozosB[k] = b.OszlopIndex(nev);
        kihagyB[kozosB[k]] = true;
    }
    for (int o = 0; o < oszlopokB; ++o) maradoB += !kihagyB[o];
    egyOszlop = a.getOszlopokSzama() + maradoB == 1;

    // B: every row under the key of its common cells; its kept cells by reference.
    const int sorokB = b.getSorokSzama();
    if (szovegkent) {
        maradekVege.reset(new std::size_t[sorokB + 1]);
        maradekVege[0] = 0;
    } else {
        cellakB.reset(new const std::string*[std::size_t(sorokB) * maradoB + 1]);
    }
    std::string kulcs;
    for (int sor = 0; sor < sorokB; ++sor) {
        kulcs.clear();
        for (int k = 0; k < kozosek; ++k) KulcshozAd(kulcs, b.Cella(sor, kozosB[k]));
        csoportok.Hozzaad(sor, kulcs);
        if (szovegkent) {
            for (int o = 0; o < oszlopokB; ++o) {
                if (kihagyB[o]) continue;
                maradekok += b.Cella(sor, o);
                maradekok += ' ';
            }
            maradekVege[sor + 1] = maradekok.size();
        } else {
            const std::string** cel = cellakB.get() + std::size_t(sor) * maradoB;
            for (int o = 0; o < oszlopokB; ++o) {
                if (!kihagyB[o]) *cel++ = &b.Cella(sor, o);
            }
        }
    }

    // A: each row finds its group.
    std::unique_ptr<int[]> csoportMeret(new int[sorokB + 1]());
    for (int sor = 0; sor < a.getSorokSzama(); ++sor) {
        kulcs.clear();
        for (int k = 0; k < kozosek; ++k) KulcshozAd(kulcs, a.Cella(sor, kozosA[k]));
        elsoB[sor] = csoportok.ElsoSor(kulcs);
        if (elsoB[sor] < 0) continue;
        int& meret = csoportMeret[elsoB[sor]];
        if (meret == 0) {
            for (int j = elsoB[sor]; j >= 0; j = csoportok.KovetkezoSor(j)) ++meret;
        }
        parok += meret;
    }
}
