#include "relation/join_terv.h"

#include <cstdint>

#include "rendszer/ketfele.h"

namespace {

// The key of one row: its common cells, hashed, and in short form when the
// key is a single cell of at most 7 bytes.
struct Kulcs {
    std::uint64_t hasito;
    std::uint64_t rovid;
};

Kulcs SorKulcsa(const Tabla& t, int sor, const int* kozos, int kozosek, const KulcsHasito& hasito) {
    if (kozosek == 1) {
        // A short key is hashed from its short form: no other key equals it.
        const std::string_view cella = t.Ertek(sor, kozos[0]);
        const std::uint64_t rovid = KulcsCsoportok::Rovid(cella.data(), cella.size());
        if (rovid != KulcsCsoportok::kNemRovid) return {hasito.Rovid(rovid), rovid};
    }
    std::uint64_t h = hasito.Kezdet();
    for (int k = 0; k < kozosek; ++k) {
        const std::string_view cella = t.Ertek(sor, kozos[k]);
        h = hasito.Resz(h, cella.data(), cella.size());
    }
    std::uint64_t rovid = KulcsCsoportok::kNemRovid;
    if (kozosek == 1) {
        const std::string_view cella = t.Ertek(sor, kozos[0]);
        rovid = KulcsCsoportok::Rovid(cella.data(), cella.size());
    }
    return {KulcsHasito::Vege(h), rovid};
}

bool KulcsEgyenlo(const Tabla& t, int sor, const int* kozos, const Tabla& u, int sorU,
                  const int* kozosU, int kozosek) {
    for (int k = 0; k < kozosek; ++k) {
        if (!BajtraEgyenlo(t.Ertek(sor, kozos[k]), u.Ertek(sorU, kozosU[k]))) return false;
    }
    return true;
}

// Rows are keyed in batches: the keys of a batch are hashed first and their
// slots fetched, so that the lookups that follow find them in the cache.
constexpr int kKotegMeret = 64;

}  // namespace

JoinTerv::JoinTerv(const Tabla& a, const Tabla& b, const Lista<std::string>& azonosAttribok)
    : a(a), b(b), csoportok(b.getSorokSzama()), elsoB(std::size_t(a.getSorokSzama()) + 1) {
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
    maradoOszlopB.reset(new int[oszlopokB + 1]);
    for (int o = 0; o < oszlopokB; ++o) {
        if (!kihagyB[o]) maradoOszlopB[maradoB++] = o;
    }
    egyOszlop = a.getOszlopokSzama() + maradoB == 1;

    const KulcsHasito hasito;
    Kulcs koteg[kKotegMeret];

    // B: every row under the key of its common cells, from the last row up.
    const int sorokB = b.getSorokSzama();
    for (int vege = sorokB; vege > 0; vege -= kKotegMeret) {
        const int eleje = vege > kKotegMeret ? vege - kKotegMeret : 0;
        for (int i = 0; i < vege - eleje; ++i) {
            koteg[i] = SorKulcsa(b, eleje + i, kozosB.get(), kozosek, hasito);
            csoportok.Elohoz(koteg[i].hasito);
        }
        for (int i = vege - eleje - 1; i >= 0; --i) {
            const int sor = eleje + i;
            csoportok.Hozzaad(sor, koteg[i].hasito, koteg[i].rovid, [&](int masik) {
                return KulcsEgyenlo(b, sor, kozosB.get(), b, masik, kozosB.get(), kozosek);
            });
        }
    }

    // A: each row finds its group. The lookups only read the groups, so the
    // two halves of A may look up at the same time.
    long long talalat[2] = {0, 0};
    auto keres = [&](std::size_t tol, std::size_t ig) {
        Kulcs sajat[kKotegMeret];
        long long talalt = 0;
        for (int eleje = int(tol); eleje < int(ig); eleje += kKotegMeret) {
            const int darab = int(ig) - eleje < kKotegMeret ? int(ig) - eleje : kKotegMeret;
            for (int i = 0; i < darab; ++i) {
                sajat[i] = SorKulcsa(a, eleje + i, kozosA.get(), kozosek, hasito);
                csoportok.Elohoz(sajat[i].hasito);
            }
            for (int i = 0; i < darab; ++i) {
                const int sor = eleje + i;
                bool egyetlen = false;
                auto egyenlo = [&](int sorB) {
                    return KulcsEgyenlo(a, sor, kozosA.get(), b, sorB, kozosB.get(), kozosek);
                };
                const int csoport =
                    csoportok.Csoport(sajat[i].hasito, sajat[i].rovid, egyenlo, egyetlen);
                elsoB[sor] = csoport >= 0 && egyetlen ? -2 - csoport : csoport;
                if (csoport >= 0) ++talalt;
            }
        }
        talalat[tol == 0 ? 0 : 1] = talalt;
    };
    Ketfele(std::size_t(a.getSorokSzama()), std::size_t(1) << 16, keres);
    talalatok = talalat[0] + talalat[1];
    csoportok.KeresesVege();
}

void JoinTerv::CsoportSzovegetEpit() {
    // Only the groups some A row pairs with, in the order they are first met.
    const int sorokB = b.getSorokSzama();
    csoportElso.reset(new int[sorokB + 1]);
    for (int i = 0; i <= sorokB; ++i) csoportElso[i] = -1;
    csoportVegek.reset(new std::size_t[sorokB + 1]);
    csoportDarab.reset(new int[sorokB + 1]);
    int helyek = 0;
    for (int sorA = 0; sorA < a.getSorokSzama(); ++sorA) {
        const int csoport = ElsoB(sorA);
        if (csoport < 0 || csoportElso[csoport] >= 0) continue;
        csoportElso[csoport] = helyek;
        for (int sorB = csoport; sorB >= 0; sorB = csoportok.KovetkezoSor(sorB)) {
            for (int k = 0; k < maradoB; ++k) {
                csoportSzoveg += CellaB(sorB, k);
                csoportSzoveg += ' ';
            }
            csoportSzoveg += '\n';
            csoportVegek[helyek++] = csoportSzoveg.size();
        }
        csoportDarab[csoport] = helyek - csoportElso[csoport];
    }
}
