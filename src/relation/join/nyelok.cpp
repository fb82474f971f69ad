/*
 * Implements TaroloNyelo. Each thread's Darab gathers rows, either as (A row, B row) number pairs
 * or as cells, and Atad moves a piece into the sink's own store while counting the bytes held.
 * Once that count passes keret, Fajlba writes every row so far to a temporary file, and later
 * pieces go straight to it. Kesz builds the result table from wherever the rows ended up.
 */
#include "relation/join/nyelok.h"

#include <cstring>
#include <utility>

namespace {

// A row of pair `par` (A's and B's row numbers): A's cells, then B's kept ones.
struct ParSora {
    const Tabla& a;
    const Tabla& b;
    const MenetSema& sema;
    const int* par;
    std::string_view Cella(int o) const {
        return o < sema.OszlopokA() ? a.Ertek(par[0], o)
                                    : b.Ertek(par[1], sema.MaradoB()[o - sema.OszlopokA()]);
    }
};

// Row `sor` of cells held back to back, `oszlopok` a row.
struct ErtekSora {
    const TablaErtekek& ertekek;
    std::size_t elso;
    std::string_view Cella(int o) const { return ertekek.Ertek(elso + std::size_t(o)); }
};

}  // namespace

TaroloNyelo::TaroloNyelo(const Tabla& a, const Tabla& b, const MenetSema& sema, Mod mod,
                         std::uint64_t keret)
    : a(a),
      b(b),
      sema(sema),
      mod(mod),
      keret(keret),
      helyek(new Hely[std::size_t(LEGTOBB_SZAL) + 1]) {}

MenetHiba TaroloNyelo::Atad(Darab& d) {
    // This check runs before adding, so sorok never passes INT_MAX. Kesz depends on that when it
    // casts sorok to int.
    if (sorok + d.sorok > INT_MAX) return MenetHiba::Van(MenetHiba::Fajta::TUL_SOK_SOR);
    const std::size_t oszlopok = std::size_t(sema.Oszlopok());
    if (kiirt) {
        for (int s = 0; s < d.sorok; ++s) {
            bool jo;
            if (mod == Mod::PAROK) {
                jo = kiirt->Sor(
                    ParSora{a, b, sema, reinterpret_cast<const int*>(d.parok.Adat()) + 2 * s});
            } else {
                jo = kiirt->Sor(ErtekSora{d.cellak, std::size_t(s) * oszlopok});
            }
            if (!jo) return MenetHiba::Iras(kiirt->Hibakod());
        }
    } else if (mod == Mod::PAROK) {
        parok.Hozzaad(d.parok.Adat(), d.parok.Hossz());
        const int forrasok = a.ParForrasok() + b.ParForrasok();
        // Each pair costs a ParNezet row for both tables' sources, plus the two ints held in parok
        // until Kesz.
        foglalt += std::uint64_t(d.sorok) * (ParNezet::SorKoltseg(forrasok) + 2 * sizeof(int));
    } else {
        if (d.cellak.Darab() > 0) cellak.Hozzafuz(d.cellak, 0, d.cellak.Darab());
        foglalt += d.cellak.Hossz() + d.cellak.Darab() * TablaErtekek::ErtekKoltseg(0);
    }
    sorok += d.sorok;
    // The piece is emptied so the thread's Hely is reused for its next unit.
    d.sorok = 0;
    d.cellak.Urit();
    d.parok.Levag(0);
    // The budget is checked after the piece is added, so the piece that crosses it goes to the
    // file with all earlier rows. After Fajlba, kiirt is set and this branch is skipped.
    if (!kiirt && foglalt > keret) return Fajlba();
    return MenetHiba{};
}

MenetHiba TaroloNyelo::Fajlba() {
    kiirt.reset(new KiirtSorok(sema.Oszlopok()));
    if (!kiirt->Letrehoz()) return MenetHiba::Iras(kiirt->Hibakod());
    const std::size_t oszlopok = std::size_t(sema.Oszlopok());
    for (std::int64_t s = 0; s < sorok; ++s) {
        bool jo;
        if (mod == Mod::PAROK) {
            jo =
                kiirt->Sor(ParSora{a, b, sema, reinterpret_cast<const int*>(parok.Adat()) + 2 * s});
        } else {
            jo = kiirt->Sor(ErtekSora{cellak, std::size_t(s) * oszlopok});
        }
        if (!jo) return MenetHiba::Iras(kiirt->Hibakod());
    }
    // Assigning fresh containers, rather than only emptying them, lets go of the memory the rows
    // held.
    cellak = TablaErtekek();
    parok = BajtTar();
    foglalt = 0;
    return MenetHiba{};
}

std::unique_ptr<KiirtSorok> TaroloNyelo::Kesz(Tabla& eredmeny, Tabla* atadoA) {
    eredmeny.EredmenySema(a, b, sema.MaradoB(), sema.Marado(), atadoA);
    if (kiirt) {
        // The table records only the row count here; the caller takes the file that holds the
        // rows.
        eredmeny.SorokMasutt(static_cast<int>(sorok));
        return std::move(kiirt);
    }
    if (mod == Mod::PAROK) {
        eredmeny.Parokat(a, b, sema.MaradoB(), sema.Marado(), static_cast<int>(sorok));
        const int* par = reinterpret_cast<const int*>(parok.Adat());
        // The bytes are read back as int pairs: element 2s is A's row and element 2s + 1 is B's.
        for (std::int64_t s = 0; s < sorok; ++s) eredmeny.Par(a, b, par[2 * s], par[2 * s + 1]);
        parok = BajtTar();
        return nullptr;
    }
    eredmeny.EredmenySorok(std::move(cellak), static_cast<int>(sorok));
    return nullptr;
}
