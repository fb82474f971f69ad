#ifndef NATJOIN_RELATION_KULSO_MENET_H_
#define NATJOIN_RELATION_KULSO_MENET_H_

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "containers/hasito.h"
#include "relation/hiba_reszletek.h"
#include "relation/join_terv.h"
#include "relation/kulcs_csoportok.h"
#include "relation/sor_forras.h"
#include "rendszer/haladas.h"
#include "table/cellak.h"
#include "table/tabla_ertekek.h"

// B's rows held in memory for a part of a pass: each row's common cells,
// then its kept cells, grouped by their key. Rows are added in B's order.
class BResz {
  public:
    BResz(int kozosek, int marado)
        : kozosek(kozosek), marado(marado), kulcsOszlopok(new int[kozosek + 1]) {
        for (int k = 0; k < kozosek; ++k) kulcsOszlopok[k] = k;
    }
    BResz(const BResz&) = delete;
    BResz& operator=(const BResz&) = delete;

    // Adds a row of B: its cells `kozosB` (the key) and `maradoB` (kept).
    template <typename Cellak>
    void Felvesz(const Cellak& cellak, const int* kozosB, const int* maradoB) {
        for (int k = 0; k < kozosek; ++k) ertekek.Felvesz(cellak.Cella(kozosB[k]));
        for (int k = 0; k < marado; ++k) ertekek.Felvesz(cellak.Cella(maradoB[k]));
        ++sorok;
    }
    // Adds a row laid out as BResz holds it: the key, then the kept cells.
    void Felvesz(const SorCellak& rekord) {
        for (int k = 0; k < kozosek + marado; ++k) ertekek.Felvesz(rekord.Cella(k));
        ++sorok;
    }
    // Groups the rows by key, once every row is in.
    void Csoportosit();
    // Empty again for another part, keeping the memory.
    void Urit() {
        ertekek.Urit();
        sorok = 0;
    }
    // The first row (in B's order) whose key equals that of `a` on its
    // columns `kozosA`, or -1; the rest follow through Kovetkezo.
    template <typename Cellak>
    int Elso(const Cellak& a, const int* kozosA) const {
        const Kulcs kulcs = KulcsAdat(a, kozosA, kozosek, Hasito::Futase());
        bool egyetlen;
        return csoportok->Csoport(
            kulcs.hasito, kulcs.rovid,
            [&](int sor) {
                return KulcsEgyenlo(a, kozosA, Sor(sor), kulcsOszlopok.get(), kozosek);
            },
            egyetlen);
    }
    int Kovetkezo(int sor) const { return csoportok->KovetkezoSor(sor); }
    // Row `sor`'s cells: the key's, then the kept ones.
    struct Cellak {
        const TablaErtekek& ertekek;
        std::size_t elso;
        std::string_view Cella(int o) const { return ertekek.Ertek(elso + std::size_t(o)); }
    };
    Cellak Sor(int sor) const {
        return Cellak{ertekek, std::size_t(sor) * std::size_t(kozosek + marado)};
    }
    // Row `sor`'s kept cells.
    Cellak Maradok(int sor) const {
        return Cellak{ertekek,
                      std::size_t(sor) * std::size_t(kozosek + marado) + std::size_t(kozosek)};
    }
    int Sorok() const { return sorok; }
    // What a part of B takes in memory, for `sorok` rows of `bajtok` bytes
    // with `ertekek` cells each.
    static std::uint64_t Koltseg(std::uint64_t sorok, std::uint64_t bajtok, int ertekek) {
        return bajtok + sorok * (std::uint64_t(ertekek) * TablaErtekek::ErtekKoltseg(0) + 30);
    }

  private:
    const int kozosek;
    const int marado;
    std::unique_ptr<int[]> kulcsOszlopok;  // 0, 1, ...: where the key's cells are
    TablaErtekek ertekek;
    int sorok = 0;
    std::unique_ptr<KulcsCsoportok> csoportok;
};

// One join pass for tables too large to pair in memory, or whose values are
// not held: A's rows are read one after the other, B's are held a part at a
// time. The result rows come out as the pass in memory gives them: A's rows
// in order, each with its partners in B's order.
//
// Where B fits in its share of memory (`keret`), it is held whole, and A is
// read as the rows are produced. Otherwise both are cut by their keys'
// hashes into parts written to temporary files, so that each part of B
// fits; each part is joined and its pairs written to a file of their own,
// in A's order; then A is read again, and each of its rows takes its pairs
// from its part's file.
class KulsoMenet {
  public:
    // `bBecsles`: about how many bytes B's cells take; `egyOszlop`: the
    // result has one column (then a row whose cell is empty vanishes).
    // REQUIRES: the sources and the schema outlive the pass.
    KulsoMenet(const SorForras& a, const SorForras& b, const MenetSema& sema, int sorokB,
               std::uint64_t bBecsles, std::uint64_t keret, bool egyOszlop);
    KulsoMenet(const KulsoMenet&) = delete;
    KulsoMenet& operator=(const KulsoMenet&) = delete;

    // Reads B (and, where it is cut into parts, A) and pairs what can be
    // paired before a row is given; returns whether any pair matches.
    // Ends the run when a temporary file cannot be written.
    bool Elokeszit();
    // Calls `ki(aCellak, bCellak)` for every result row, in order: aCellak
    // gives A's cells, bCellak.Cella(k) the k-th of B's kept cells. With
    // `fazis`, the progress line tells that phase by A's rows.
    // REQUIRES: Elokeszit returned true.
    template <typename K>
    void Futtat(K&& ki, const char* fazis = nullptr);

  private:
    // The part of a row `cellak` whose key lies in its columns `kozos`
    // (A's or B's common columns).
    template <typename Cellak>
    int Resze(const Cellak& cellak, const int* kozos) const {
        if (reszBitek == 0) return 0;
        const Kulcs kulcs = KulcsAdat(cellak, kozos, sema.Kozosek(), Hasito::Futase());
        return static_cast<int>(kulcs.hasito >> (64 - reszBitek));
    }
    bool Eltunik(std::string_view elso) const { return SorEltunik(egyOszlop, elso); }
    // Cuts B and A into their parts' files.
    void Reszekre();
    // A temporary file of a part that failed: its error number (0: none),
    // and whether reading it back failed rather than writing it.
    struct ReszHiba {
        int kod = 0;
        bool olvasas = false;
    };
    // Joins part `p` in `resz` into its pairs' file, telling whether any A
    // row has a partner (`van`). Touches nothing of the other parts.
    ReszHiba ReszParjai(int p, BResz& resz, bool& van);
    // The buffer of each part's file.
    std::size_t Puffer() const;

    const SorForras& a;
    const SorForras& b;
    const MenetSema& sema;
    const std::uint64_t keret;
    const bool egyOszlop;
    int reszBitek = 0;             // the parts: 2 to this power
    bool memoriaban = false;       // the parts' rows are held in memory, not in files
    std::unique_ptr<BResz> egesz;  // B whole, with one part
    // With several parts: each part's B rows, A rows (row number, key) and pairs.
    std::unique_ptr<std::unique_ptr<KiirtSorok>[]> reszB;
    std::unique_ptr<std::unique_ptr<KiirtSorok>[]> reszA;
    std::unique_ptr<std::unique_ptr<KiirtSorok>[]> reszParok;
};

// ---- Implementation details follow ----

// A pair's row as the parts' pair files hold it: A's row number, then B's kept cells.
struct ParRekord {
    const SorCellak& rekord;
    std::string_view Cella(int k) const { return rekord.Cella(k + 1); }
};

template <typename K>
void KulsoMenet::Futtat(K&& ki, const char* fazis) {
    const std::uint64_t sorokA = std::uint64_t(a.Sorok());
    auto haladas = [&](int sorA) {
        if (fazis != nullptr && (sorA & 0x3FFF) == 0)
            Haladas(fazis, std::uint64_t(sorA), sorokA, "rows");
    };
    if (egesz) {
        const bool olvasott = a.Bejar([&](int sorA, const auto& cellak) {
            haladas(sorA);
            if (Eltunik(cellak.Cella(0))) return;
            for (int sorB = egesz->Elso(cellak, sema.KozosA()); sorB >= 0;
                 sorB = egesz->Kovetkezo(sorB)) {
                ki(cellak, egesz->Maradok(sorB));
            }
        });
        if (!olvasott) a.OlvasasiHiba();
        return;
    }
    // Each part's pairs come in A's order: A is read again, and each of its
    // rows takes the pairs its part's file holds for it next.
    const int reszek = 1 << reszBitek;
    const std::size_t puffer = Puffer();
    std::unique_ptr<std::unique_ptr<KiirtSorok::Olvaso>[]> olvasok(
        new std::unique_ptr<KiirtSorok::Olvaso>[reszek]);
    std::unique_ptr<bool[]> van(new bool[reszek]);
    for (int p = 0; p < reszek; ++p) {
        olvasok[p].reset(new KiirtSorok::Olvaso(*reszParok[p], puffer));
        van[p] = olvasok[p]->Kovetkezo();
    }
    const bool olvasott = a.Bejar([&](int sorA, const auto& cellak) {
        haladas(sorA);
        const int p = Resze(cellak, sema.KozosA());
        KiirtSorok::Olvaso& olvaso = *olvasok[p];
        while (van[p]) {
            const SorCellak rekord = olvaso.Cellak();
            std::int64_t kinek;
            std::memcpy(&kinek, rekord.Cella(0).data(), sizeof kinek);
            if (kinek != sorA) break;
            ki(cellak, ParRekord{rekord});
            van[p] = olvaso.Kovetkezo();
        }
    });
    for (int p = 0; p < reszek; ++p) {
        if (olvasok[p]->Hibas()) {
            const int kod = reszParok[p]->Fajl().Hibakod();
            AtmenetiHiba(kod != 0 ? kod : EIO, true);
        }
    }
    if (!olvasott) a.OlvasasiHiba();
}

#endif  // NATJOIN_RELATION_KULSO_MENET_H_
