#ifndef NATJOIN_RELATION_JOIN_SOR_FORRAS_H_
#define NATJOIN_RELATION_JOIN_SOR_FORRAS_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "containers/bajt_tar.h"
#include "csv/csv_sorai.h"
#include "relation/betoltes/betolto.h"
#include "relation/join/menet_hiba.h"
#include "rendszer/bemenet_bajtjai.h"
#include "table/cellak.h"
#include "table/kiirt_sorok.h"
#include "table/nyelvtan.h"
#include "table/tabla.h"

// The rows of a table one after the other, each as its cells, wherever its
// values are: in memory (then also by row number, Tarolt), in the input's
// copy (an input table too large to hold, read again through the grammar),
// in a CSV file (a CSV table too large to hold, read again through the CSV
// grammar) or in a temporary file (a result too large to hold). A source is
// only read: several threads may read one at once.
class SorForras {
  public:
    // `kiirt`: the file holding the table's rows, where it is a result not held.
    // REQUIRES: everything given outlives the source; `kiirt` is complete (Lezar).
    SorForras(const Tabla& tabla, const BemenetBajtjai& bemenet, KiirtSorok* kiirt)
        : tabla(tabla), bemenet(&bemenet), kiirt(kiirt) {}
    // The rows of a table held in memory, or of a result whose rows are in
    // `kiirt` (complete) where it does not hold them.
    explicit SorForras(const Tabla& tabla, KiirtSorok* kiirt = nullptr)
        : tabla(tabla), kiirt(kiirt) {}
    // The rows of a CSV file's table, read again from `csv` where the table
    // does not hold them. REQUIRES: `csv` outlives the source.
    SorForras(const Tabla& tabla, const CsvSorai& csv) : tabla(tabla), csv(&csv) {}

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
    // Thrown by the collector of a block read again to stop it midway.
    struct Megall {};
    // Thrown by the collector for a row of 4 GiB or more.
    struct TulNagySor {};
    // Collects each row of a block read again into one buffer, and hands it on.
    template <typename F>
    class Gyujto;

    const Tabla& tabla;
    const BemenetBajtjai* bemenet = nullptr;
    KiirtSorok* kiirt = nullptr;
    const CsvSorai* csv = nullptr;
};

// ---- Implementation details follow ----

template <typename F>
class SorForras::Gyujto : public NemFigyel {
  public:
    Gyujto(int oszlopok, F& f) : vegek(new std::uint32_t[oszlopok + 1]), f(f) {}
    void ErtekBajt(char c) { bajtok.Hozzaad(c); }
    void ErtekBajtok(const char* adat, std::size_t hossz) { bajtok.Hozzaad(adat, hossz); }
    void ErtekVege(int oszlop, bool) {
        if (bajtok.Hossz() > UINT32_MAX) throw TulNagySor{};
        vegek[oszlop] = static_cast<std::uint32_t>(bajtok.Hossz());
    }
    void SorVege() {
        if (!f(sor++, SorCellak{bajtok.Adat(), vegek.get()})) throw Megall{};
        bajtok.Levag(0);
    }

  private:
    // Grows without a copy past a few MiB (BajtTar), so that a long row
    // costs about its own size.
    BajtTar bajtok;
    std::unique_ptr<std::uint32_t[]> vegek;
    F& f;
    int sor = 0;
};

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
    if (csv != nullptr) {
        return csv->Bejar(
            tabla.getOszlopokSzama(), tabla.getSorokSzama(),
            [](void* adat, int sor, const SorCellak& cellak) {
                return (*static_cast<F*>(adat))(sor, cellak);
            },
            &f);
    }
    // The block again, from where it began in the input's copy, through the
    // same grammar as when it was loaded.
    BemenetBajtjai::Olvaso olvaso(*bemenet, tabla.BlokkHelye());
    Betolto betolto(&BemenetBajtjai::Olvaso::Darab, &olvaso, false);
    betolto.BlokkElottAll();
    Gyujto<F> gyujto(tabla.getOszlopokSzama(), f);
    try {
        betolto.KovetkezoBlokk(gyujto);
    } catch (const Megall&) {
        return MenetHiba{};
    } catch (const TulNagySor&) {
        return MenetHiba::Van(MenetHiba::Fajta::TUL_NAGY_SOR);
    }
    if (olvaso.Hibas() || !bemenet->Megvan()) {
        return MenetHiba::Van(MenetHiba::Fajta::BEMENET_OLVASAS);
    }
    return MenetHiba{};
}

#endif  // NATJOIN_RELATION_JOIN_SOR_FORRAS_H_
