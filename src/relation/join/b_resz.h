#ifndef NATJOIN_RELATION_JOIN_B_RESZ_H_
#define NATJOIN_RELATION_JOIN_B_RESZ_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>

#include "containers/bajt_tar.h"
#include "containers/hasito.h"
#include "containers/nagy_tomb.h"
#include "relation/join/kulcs_csoportok.h"
#include "relation/join/menet_sema.h"
#include "table/cellak.h"
#include "table/tabla.h"
#include "table/tabla_ertekek.h"

// The build side of a join pass: rows of B (all of them, or one part's),
// grouped by their key, the cells of the common columns. Its rows are either
// rows of B held in memory, named by their row numbers (nothing is copied),
// or rows added with their cells as a part's file holds them: the key's
// cells, in the order of the common columns, then the kept ones. Rows are
// added in B's order, and each group lists its rows in that order; a row is
// known by its place in the part (0, 1, ...).
class BResz {
  public:
    explicit BResz(const MenetSema& sema);
    BResz(const BResz&) = delete;
    BResz& operator=(const BResz&) = delete;

    // Empty again for another part, with its memory kept: rows are then
    // added by their numbers in `b`, held in memory, or (nullptr) with
    // their cells.
    void Urit(const Tabla* b);
    // Adds row `sor` of the held table. REQUIRES: Urit with that table.
    void TablaSor(int sor);
    // Adds every row of the held table, in order, at once.
    void EgeszTabla();
    // Adds a row whose cells `cellak` (anything with Cella(o)) are laid out
    // as a part's file holds them. REQUIRES: Urit(nullptr).
    template <typename Cellak>
    void Felvesz(const Cellak& cellak) {
        const int cellakSzama = sema.Kozosek() + sema.Marado();
        for (int k = 0; k < cellakSzama; ++k) ertekek.Felvesz(cellak.Cella(k));
        ++sorok;
    }
    // Adds a row given as its bytes `bajtok`, which it takes over, its cells
    // ending where `vegek` says, laid out as for Felvesz.
    // REQUIRES: Urit(nullptr), and no row added since.
    void Atvesz(BajtTar&& bajtok, const std::uint32_t* vegek) {
        ertekek.Atvesz(std::move(bajtok), vegek, std::size_t(sema.Kozosek() + sema.Marado()));
        ++sorok;
    }
    // Groups the rows by key, once every row is in.
    void Csoportosit();

    int Sorok() const { return sorok; }
    // The key of A's row `a`, whose common cells are its columns `kozosA`
    // (in the order of the common columns), to look it up.
    template <typename Cellak>
    Kulcs AKulcsa(const Cellak& a, const int* kozosA) const {
        return KulcsAdat(a, kozosA, sema.Kozosek(), Hasito::Futase());
    }
    // Fetches what looking up `kulcs` reads first into the cache.
    void Elohoz(const Kulcs& kulcs) const { csoportok.Elohoz(kulcs.hasito); }
    // The first row (in B's order) whose key equals A's row `a`'s (its
    // columns `kozosA`), whose key is `kulcs`; -1 when there is none. The
    // rest follow through Kovetkezo.
    template <typename Cellak>
    int Elso(const Cellak& a, const int* kozosA, const Kulcs& kulcs) const {
        bool egyetlen;
        return Elso(a, kozosA, kulcs, egyetlen);
    }
    // The same, telling whether the group has that row alone (then
    // Kovetkezo need not be asked).
    template <typename Cellak>
    int Elso(const Cellak& a, const int* kozosA, const Kulcs& kulcs, bool& egyetlen) const;
    int Kovetkezo(int sor) const { return csoportok.KovetkezoSor(sor); }
    // How many groups there are (once grouped).
    int Csoportok() const { return csoportok.Csoportok(); }
    // Calls `f(elso)` with the first row of every group, in B's order.
    template <typename F>
    void Csoportonkent(F f) const;
    // Fetch into the cache ahead of use where row `sor`'s cells end, and
    // (once that is at hand) the cells themselves.
    void SortElohoz(int sor) const {
        if (tabla != nullptr) {
            tabla->SortElohoz(BSor(sor));
        } else {
            ertekek.VegetElohoz(std::size_t(sor) * std::size_t(sema.Kozosek() + sema.Marado()));
        }
    }
    void ErtekeketElohoz(int sor) const {
        if (tabla != nullptr) {
            tabla->ErtekeketElohoz(BSor(sor));
        } else {
            ertekek.BajtokatElohoz(std::size_t(sor) * std::size_t(sema.Kozosek() + sema.Marado()));
        }
    }

    // The kept cells of row `sor` (Cella(k), k from 0 to Marado - 1).
    class Maradok {
      public:
        std::string_view Cella(int k) const {
            return tabla != nullptr ? tabla->Ertek(sor, oszlopok[k])
                                    : ertekek->Ertek(elso + std::size_t(k));
        }

      private:
        friend class BResz;
        const Tabla* tabla;
        int sor;  // in `tabla`
        const int* oszlopok;
        const TablaErtekek* ertekek;
        std::size_t elso;  // the first kept cell in `ertekek`
    };
    Maradok Marado(int sor) const;
    // Row `sor`'s number in the held table, or -1 where rows came with their cells.
    int BSor(int sor) const {
        if (tabla == nullptr) return -1;
        return egesz ? sor : sorszamok[std::size_t(sor)];
    }

    // What its rows take in memory now (the room kept from the pieces
    // before aside, which they reuse).
    std::uint64_t Foglalt() const;
    // The one cost formula of the build side: what holding `sorok` rows
    // takes, whose cells take `bajtok` bytes and number `cellak` a row
    // (`helyben`: rows of a held table, named by their numbers, copy
    // nothing of their cells).
    static std::uint64_t Koltseg(std::uint64_t sorok, std::uint64_t bajtok, int cellak,
                                 bool helyben);

  private:
    // Calls `f(cellak, oszlopok)` with row `sor`'s cells and where its key
    // lies among them.
    template <typename F>
    auto Kulcsa(int sor, F f) const {
        if (tabla != nullptr) return f(TablaCellak{*tabla, BSor(sor)}, sema.KozosB());
        const std::size_t szeles = std::size_t(sema.Kozosek() + sema.Marado());
        return f(ReszCellak{ertekek, std::size_t(sor) * szeles}, kulcsOszlopok.get());
    }
    // A copied row's cells.
    struct ReszCellak {
        const TablaErtekek& ertekek;
        std::size_t elso;
        std::string_view Cella(int o) const { return ertekek.Ertek(elso + std::size_t(o)); }
    };

    const MenetSema& sema;
    std::unique_ptr<int[]> kulcsOszlopok;  // 0, 1, ...: where a copied row's key lies
    const Tabla* tabla = nullptr;
    bool egesz = false;       // every row of `tabla`, in order
    NagyTomb<int> sorszamok;  // otherwise the row numbers in `tabla`
    TablaErtekek ertekek;     // copied rows' cells
    int sorok = 0;
    KulcsCsoportok csoportok;
};

// ---- Implementation details follow ----

template <typename F>
void BResz::Csoportonkent(F f) const {
    // A group's first row is the one no row of its group leads to.
    NagyTomb<unsigned char> kovetkezik(std::size_t(sorok) + 1);
    for (int s = 0; s < sorok; ++s) {
        const int k = Kovetkezo(s);
        if (k >= 0) kovetkezik[std::size_t(k)] = 1;
    }
    for (int s = 0; s < sorok; ++s) {
        if (kovetkezik[std::size_t(s)] == 0) f(s);
    }
}

template <typename Cellak>
int BResz::Elso(const Cellak& a, const int* kozosA, const Kulcs& kulcs, bool& egyetlen) const {
    return csoportok.Csoport(
        kulcs.hasito, kulcs.rovid,
        [&](int sor) {
            return Kulcsa(sor, [&](const auto& b, const int* kozosB) {
                return KulcsEgyenlo(a, kozosA, b, kozosB, sema.Kozosek());
            });
        },
        egyetlen);
}

#endif  // NATJOIN_RELATION_JOIN_B_RESZ_H_
