#ifndef NATJOIN_RELATION_SOR_FORRAS_H_
#define NATJOIN_RELATION_SOR_FORRAS_H_

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "containers/rovid_futam.h"
#include "relation/betolto.h"
#include "relation/hiba_reszletek.h"
#include "relation/uzenetek.h"
#include "rendszer/atmeneti_fajl.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/vegzetes.h"
#include "table/cellak.h"
#include "table/nyelvtan.h"
#include "table/tabla.h"

// Rows written one after the other into a temporary file: a result too large
// to hold, or a part of a pass. Each row is its cells' ends (4 bytes each,
// from the row's first byte), then its cells' bytes: a row holds less than
// 4 GiB.
class KiirtSorok {
  public:
    // Rows of `oszlopok` cells, appended through a buffer of `puffer` bytes.
    explicit KiirtSorok(int oszlopok, std::size_t puffer = AtmenetiFajl::PUFFER)
        : oszlopok(oszlopok), vegek(new std::uint32_t[oszlopok + 1]), fajl(puffer) {}
    KiirtSorok(const KiirtSorok&) = delete;
    KiirtSorok& operator=(const KiirtSorok&) = delete;

    // Creates its file, or holds the rows in memory instead; false when the
    // file cannot be made (Fajl().Hibakod() says why).
    bool Letrehoz(bool memoriaban = false) {
        if (!memoriaban) return fajl.Letrehoz();
        fajl.MemoriabanTart();
        return true;
    }
    // Appends a row of `cellak` (anything with Cella(o) for the columns).
    // False on a write error, or for a row of 4 GiB or more (EFBIG).
    template <typename Cellak>
    bool Sor(const Cellak& cellak) {
        std::uint64_t veg = 0;
        for (int o = 0; o < oszlopok; ++o) {
            veg += cellak.Cella(o).size();
            vegek[o] = static_cast<std::uint32_t>(veg);
        }
        if (veg > UINT32_MAX) {
            fajl.Elront(EFBIG);
            return false;
        }
        const std::size_t vegekHossza = sizeof(std::uint32_t) * std::size_t(oszlopok);
        ++sorok;
        if (char* hely = fajl.Hely(vegekHossza + std::size_t(veg))) {
            // The row in place in the file's buffer, short cells without a call.
            std::memcpy(hely, vegek.get(), vegekHossza);
            hely += vegekHossza;
            for (int o = 0; o < oszlopok; ++o) {
                const std::string_view c = cellak.Cella(o);
                if (c.size() <= 32) {
                    RovidatMasol(hely, c.data(), c.size());
                } else {
                    std::memcpy(hely, c.data(), c.size());
                }
                hely += c.size();
            }
            fajl.Hozzaszamol(vegekHossza + std::size_t(veg));
            return true;
        }
        if (!fajl.Ir(vegek.get(), vegekHossza)) return false;
        for (int o = 0; o < oszlopok; ++o) {
            const std::string_view c = cellak.Cella(o);
            if (!fajl.Ir(c.data(), c.size())) return false;
        }
        return true;
    }
    // Once every row is in; false on a write error.
    bool Lezar() { return fajl.Urit(); }

    int Oszlopok() const { return oszlopok; }
    std::int64_t Sorok() const { return sorok; }
    AtmenetiFajl& Fajl() { return fajl; }

    // Reads the rows one by one, through a buffer of `puffer` bytes.
    class Olvaso {
      public:
        // REQUIRES: the rows are complete (Lezar) and outlive the reader.
        explicit Olvaso(KiirtSorok& sorok, std::size_t puffer = AtmenetiOlvaso::PUFFER)
            : sorok(sorok),
              olvaso(sorok.fajl, 0, sorok.fajl.Meret(), puffer),
              vegek(new std::uint32_t[sorok.oszlopok + 1]) {}
        // Moves on to the next row; false after the last one, or when the file
        // cannot be read (Hibas).
        bool Kovetkezo();
        // The row moved on to, valid until the next Kovetkezo.
        SorCellak Cellak() const { return SorCellak{adat, vegek.get()}; }
        bool Hibas() const { return hibas; }

      private:
        KiirtSorok& sorok;
        AtmenetiOlvaso olvaso;
        std::unique_ptr<std::uint32_t[]> vegek;
        std::string nagy;  // a row too long for the buffer
        const char* adat = nullptr;
        std::int64_t hanyadik = 0;
        bool hibas = false;
    };

    // Calls `f(sor, cellak)` (cellak: SorCellak) for every row in order;
    // false when the file cannot be read back.
    template <typename F>
    bool Bejar(F f) {
        if (!Lezar()) return false;
        Olvaso olvaso(*this);
        for (std::int64_t sor = 0; olvaso.Kovetkezo(); ++sor) f(sor, olvaso.Cellak());
        return !olvaso.Hibas();
    }

  private:
    const int oszlopok;
    std::unique_ptr<std::uint32_t[]> vegek;
    AtmenetiFajl fajl;
    std::int64_t sorok = 0;
};

// The rows of a table one after the other, each as its cells, wherever its
// values are: in memory, in the input's copy (an input table too large to
// hold, read again through the grammar) or in a temporary file (a result too
// large to hold).
class SorForras {
  public:
    // `kiirt`: the file holding the table's rows, where it is a result not held.
    // REQUIRES: everything given outlives the source.
    SorForras(const Tabla& tabla, const BemenetBajtjai& bemenet, KiirtSorok* kiirt)
        : tabla(tabla), bemenet(bemenet), kiirt(kiirt) {}

    // How many rows there are.
    int Sorok() const { return tabla.getSorokSzama(); }
    // Calls `f(sor, cellak)` for every row in order: `cellak.Cella(o)` is
    // the cell of column o, valid during the call. False when the rows
    // cannot be read back (their file failed).
    template <typename F>
    bool Bejar(F f) const;
    // The same up to the first row for which `f` returns false.
    template <typename F>
    bool BejarAmig(F f) const;
    // Ends the run for rows that could not be read back (Bejar's false).
    [[noreturn]] void OlvasasiHiba() const {
        if (tulNagySor) {
            Vegzetes(NINCS_MEMORIA, "a row of table " + Idezve(tabla.NevSzoveg()) +
                                        " holds 4 GiB or more, which a row read again from the "
                                        "input cannot; see NATJOIN_MEMORY for a larger budget");
        }
        if (kiirt != nullptr) {
            const int kod = kiirt->Fajl().Hibakod();
            AtmenetiHiba(kod != 0 ? kod : EIO, true);
        }
        BemenetOlvasasiHiba(bemenet);
    }

  private:
    // Thrown by the collector of a block read again to stop it midway.
    struct Megall {};
    // Thrown by the collector for a row of 4 GiB or more.
    struct TulNagySor {};
    // Collects each row of a block read again into one buffer, and hands it on.
    template <typename F>
    class Gyujto;

    const Tabla& tabla;
    const BemenetBajtjai& bemenet;
    KiirtSorok* kiirt;
    // A row read again was too large (see Gyujto). Set by Bejar, which two
    // threads may run at once on one source (a table joined with itself).
    mutable std::atomic<bool> tulNagySor{false};
};

// ---- Implementation details follow ----

inline bool KiirtSorok::Olvaso::Kovetkezo() {
    if (hibas || hanyadik == sorok.sorok) return false;
    const std::size_t vegekHossza = sizeof(std::uint32_t) * std::size_t(sorok.oszlopok);
    if (!olvaso.Olvas(vegek.get(), vegekHossza)) {
        hibas = true;
        return false;
    }
    const std::size_t hossz = sorok.oszlopok == 0 ? 0 : vegek[sorok.oszlopok - 1];
    if (hossz <= olvaso.Puffer()) {
        adat = olvaso.Helyben(hossz);
    } else {
        nagy.resize(hossz);
        adat = olvaso.Olvas(&nagy[0], hossz) ? nagy.data() : nullptr;
    }
    if (adat == nullptr) {
        hibas = true;
        return false;
    }
    ++hanyadik;
    return true;
}

template <typename F>
class SorForras::Gyujto {
  public:
    Gyujto(int oszlopok, F& f) : vegek(new std::uint32_t[oszlopok + 1]), f(f) {}
    void Nev(std::string&&) {}
    void Oszlop(std::string&&, std::string&&) {}
    void FejlecVege() {}
    void ErtekKezdet(int) {}
    void ErtekBajt(char c) { bajtok += c; }
    void ErtekBajtok(const char* adat, std::size_t hossz) { bajtok.append(adat, hossz); }
    void Idezet(bool) {}
    void ErtekVege(int oszlop, bool) {
        if (bajtok.size() > UINT32_MAX) throw TulNagySor{};
        vegek[oszlop] = static_cast<std::uint32_t>(bajtok.size());
    }
    void SorVege() {
        f(sor++, SorCellak{bajtok.data(), vegek.get()});
        bajtok.clear();
    }
    void Kesz() {}
    void Vege(bool) {}

  private:
    std::string bajtok;
    std::unique_ptr<std::uint32_t[]> vegek;
    F& f;
    int sor = 0;
};

template <typename F>
bool SorForras::BejarAmig(F f) const {
    if (!tabla.Lusta() || kiirt != nullptr) {
        bool tovabb = true;
        if (!tabla.Lusta()) {
            for (int sor = 0; sor < tabla.getSorokSzama() && tovabb; ++sor) {
                tovabb = f(sor, TablaCellak{tabla, sor});
            }
            return true;
        }
        KiirtSorok::Olvaso olvaso(*kiirt);
        for (std::int64_t sor = 0; tovabb && olvaso.Kovetkezo(); ++sor) {
            tovabb = f(static_cast<int>(sor), olvaso.Cellak());
        }
        return !olvaso.Hibas();
    }
    // A block read again is left midway by an exception of its own.
    try {
        return Bejar([&](int sor, const auto& cellak) {
            if (!f(sor, cellak)) throw Megall{};
        });
    } catch (const Megall&) {
        return true;
    }
}

template <typename F>
bool SorForras::Bejar(F f) const {
    if (!tabla.Lusta()) {
        for (int sor = 0; sor < tabla.getSorokSzama(); ++sor) f(sor, TablaCellak{tabla, sor});
        return true;
    }
    if (kiirt != nullptr) return kiirt->Bejar(f);
    // The block again, from where it began in the input's copy, through the
    // same grammar as when it was loaded.
    BemenetBajtjai::Olvaso olvaso(bemenet, tabla.BlokkHelye());
    Betolto betolto(&BemenetBajtjai::Olvaso::Darab, &olvaso, false);
    betolto.BlokkElottAll();
    Gyujto<F> gyujto(tabla.getOszlopokSzama(), f);
    try {
        betolto.KovetkezoBlokk(gyujto);
    } catch (const TulNagySor&) {
        tulNagySor = true;
        return false;
    }
    return !olvaso.Hibas() && bemenet.Megvan();
}

#endif  // NATJOIN_RELATION_SOR_FORRAS_H_
