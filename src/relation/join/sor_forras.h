#ifndef NATJOIN_RELATION_JOIN_SOR_FORRAS_H_
#define NATJOIN_RELATION_JOIN_SOR_FORRAS_H_

#include <cstdint>

#include "relation/join/menet_hiba.h"
#include "relation/join/sor_ujraolvaso.h"
#include "table/cellak.h"
#include "table/kiirt_sorok.h"
#include "table/tabla.h"

// The rows of a table one after the other, each as its cells, wherever its
// values are: in memory (then also by row number, Tarolt), in a temporary
// file (a result too large to hold), or where they are read again from (a
// table of the input or of a CSV file too large to hold: its SorUjraolvaso).
// A source is only read: several threads may read one at once.
class SorForras {
  public:
    // `kiirt`: the file holding the table's rows, where it is a result not
    // held; `ujra`: where the rows of a table that does not hold them are
    // read again from.
    // REQUIRES: everything given outlives the source; `kiirt` is complete (Lezar).
    SorForras(const Tabla& tabla, const SorUjraolvaso& ujra, KiirtSorok* kiirt = nullptr)
        : tabla(tabla), ujra(&ujra), kiirt(kiirt) {}
    // The rows of a table held in memory, or of a result whose rows are in
    // `kiirt` (complete) where it does not hold them.
    explicit SorForras(const Tabla& tabla, KiirtSorok* kiirt = nullptr)
        : tabla(tabla), kiirt(kiirt) {}

    // How many rows there are.
    int Sorok() const { return tabla.getSorokSzama(); }
    // True iff the rows are in memory: TablaCellak{Tabla(), sor} is row `sor`.
    bool Tarolt() const { return !tabla.Lusta(); }
    const Tabla& Tablaja() const { return tabla; }
    // The bytes the cells take, about: what holding the rows would cost.
    std::uint64_t Bajtok() const {
        return tabla.Lusta() && kiirt != nullptr ? kiirt->Fajl().Meret() : tabla.CellakBajtjai();
    }

    // Calls `f(sor, cellak)` for every row in order: `cellak.Cella(o)` is
    // the cell of column o, valid during the call; `f` returns false to stop
    // there. What went wrong when the rows cannot be read back.
    template <typename F>
    MenetHiba Bejar(F f) const;

  private:
    const Tabla& tabla;
    const SorUjraolvaso* ujra = nullptr;
    KiirtSorok* kiirt = nullptr;
};

// ---- Implementation details follow ----

template <typename F>
MenetHiba SorForras::Bejar(F f) const {
    if (!tabla.Lusta()) {
        for (int sor = 0; sor < tabla.getSorokSzama(); ++sor) {
            if (!f(sor, TablaCellak{tabla, sor})) break;
        }
        return MenetHiba{};
    }
    if (kiirt != nullptr) {
        KiirtSorok::Olvaso olvaso(*kiirt);
        for (int sor = 0; olvaso.Kovetkezo(); ++sor) {
            if (!f(sor, olvaso.Cellak())) return MenetHiba{};
        }
        return olvaso.Hibas() ? MenetHiba::Olvasas(kiirt->Hibakod()) : MenetHiba{};
    }
    return ujra->TablatBejar(
        tabla,
        [](void* adat, int sor, const SorCellak& cellak) {
            return (*static_cast<F*>(adat))(sor, cellak);
        },
        &f);
}

#endif  // NATJOIN_RELATION_JOIN_SOR_FORRAS_H_
