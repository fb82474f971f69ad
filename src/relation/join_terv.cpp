#include "relation/join_terv.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

#include "containers/hasito.h"
#include "rendszer/haladas.h"
#include "rendszer/munka_lista.h"
#include "table/cellak.h"

MenetSema::MenetSema(const Tabla& a, const Tabla& b) {
    const int oszlopokB = b.getOszlopokSzama();
    kozosA.reset(new int[std::size_t(oszlopokB) + 1]);
    kozosB.reset(new int[std::size_t(oszlopokB) + 1]);
    maradoB.reset(new int[std::size_t(oszlopokB) + 1]);
    // (position in A, position in B) of each common name, then in A's order.
    std::unique_ptr<std::uint64_t[]> parok(new std::uint64_t[std::size_t(oszlopokB) + 1]);
    for (int j = 0; j < oszlopokB; ++j) {
        const int i = a.OszlopIndex(b.AttribNev(j));
        if (i < 0) {
            maradoB[marado++] = j;
        } else {
            parok[kozosek++] = (std::uint64_t(unsigned(i)) << 32) | unsigned(j);
        }
    }
    std::sort(parok.get(), parok.get() + kozosek);
    for (int k = 0; k < kozosek; ++k) {
        kozosA[k] = static_cast<int>(parok[k] >> 32);
        kozosB[k] = static_cast<int>(parok[k] & 0xFFFFFFFFu);
    }
}

void MenetSema::KozosNevek(const Tabla& a, Lista<std::string>& nevek) const {
    for (int k = 0; k < kozosek; ++k) nevek.Betesz(a.AttribNev(kozosA[k]));
}

bool MenetSema::Pontos(const Tabla& a, const Tabla& b) const {
    FejlecMelyseg melyseg = a.Melyseg();
    for (int k = 0; k < marado; ++k) melyseg.Tipus(b.TipusSzoveg(maradoB[k]));
    return melyseg.Visszaolvashato();
}

namespace {

// Rows are keyed in batches: the keys of a batch are hashed first and their
// slots fetched, so that the lookups that follow find them in the cache.
constexpr int KOTEG_MERET = 64;
// The rows of A one unit of the lookups takes.
constexpr std::size_t LEKERES_SOROK = std::size_t(1) << 16;

}  // namespace

JoinTerv::JoinTerv(const Tabla& a, const Tabla& b, const MenetSema& sema)
    : a(a),
      b(b),
      maradoB(sema.Marado()),
      maradoOszlopB(sema.MaradoB()),
      csoportok(b.getSorokSzama()),
      elsoB(std::size_t(a.getSorokSzama()) + 1),
      egyOszlop(sema.EgyOszlop(a)) {
    const int kozosek = sema.Kozosek();
    const int* kozosA = sema.KozosA();
    const int* kozosB = sema.KozosB();
    const Hasito& hasito = Hasito::Futase();
    Kulcs koteg[KOTEG_MERET];

    // B: every row under the key of its common cells, from the last row up.
    const int sorokB = b.getSorokSzama();
    for (int vege = sorokB; vege > 0; vege -= KOTEG_MERET) {
        const int eleje = vege > KOTEG_MERET ? vege - KOTEG_MERET : 0;
        for (int i = 0; i < vege - eleje; ++i) {
            koteg[i] = KulcsAdat(TablaCellak{b, eleje + i}, kozosB, kozosek, hasito);
            csoportok.Elohoz(koteg[i].hasito);
        }
        for (int i = vege - eleje - 1; i >= 0; --i) {
            const int sor = eleje + i;
            csoportok.Hozzaad(sor, koteg[i].hasito, koteg[i].rovid, [&](int masik) {
                return KulcsEgyenlo(TablaCellak{b, sor}, kozosB, TablaCellak{b, masik}, kozosB,
                                    kozosek);
            });
        }
    }

    // A: each row finds its group. The lookups only read the groups and the
    // tables, so A's rows are looked up in units of LEKERES_SOROK rows, on
    // as many threads as there are; each unit counts its own rows found.
    const std::size_t sorokA = std::size_t(a.getSorokSzama());
    const std::size_t egysegek = (sorokA + LEKERES_SOROK - 1) / LEKERES_SOROK;
    std::unique_ptr<long long[]> talalat(new long long[egysegek + 1]());
    std::atomic<std::uint64_t> keszSorok{0};  // of A, looked up so far
    auto keres = [&](int, std::size_t egyseg) {
        Kulcs sajat[KOTEG_MERET];
        long long talalt = 0;
        const int tol = int(egyseg * LEKERES_SOROK);
        const int ig = int(
            sorokA - std::size_t(tol) < LEKERES_SOROK ? sorokA : std::size_t(tol) + LEKERES_SOROK);
        for (int eleje = tol; eleje < ig; eleje += KOTEG_MERET) {
            const int darab = ig - eleje < KOTEG_MERET ? ig - eleje : KOTEG_MERET;
            for (int i = 0; i < darab; ++i) {
                sajat[i] = KulcsAdat(TablaCellak{a, eleje + i}, kozosA, kozosek, hasito);
                csoportok.Elohoz(sajat[i].hasito);
            }
            for (int i = 0; i < darab; ++i) {
                const int sor = eleje + i;
                bool egyetlen = false;
                auto egyenlo = [&](int sorB) {
                    return KulcsEgyenlo(TablaCellak{a, sor}, kozosA, TablaCellak{b, sorB}, kozosB,
                                        kozosek);
                };
                const int csoport =
                    csoportok.Csoport(sajat[i].hasito, sajat[i].rovid, egyenlo, egyetlen);
                elsoB[sor] = csoport >= 0 && egyetlen ? -2 - csoport : csoport;
                if (csoport >= 0) ++talalt;
            }
        }
        talalat[egyseg] = talalt;
        keszSorok += std::uint64_t(ig - tol);
    };
    auto haladas = [&] { Haladas("pairing the rows", keszSorok.load(), sorokA, "rows"); };
    MindetElvegez(egysegek, keres, haladas);
    for (std::size_t e = 0; e < egysegek; ++e) talalatok += talalat[e];
    csoportok.KeresesVege();
}
