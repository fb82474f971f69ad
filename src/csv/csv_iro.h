#ifndef NATJOIN_CSV_CSV_IRO_H_
#define NATJOIN_CSV_CSV_IRO_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "containers/bajt_tar.h"
#include "containers/nagy_tomb.h"
#include "containers/rovid_futam.h"
#include "csv/csv_nyelvtan.h"
#include "relation/iro/kettos_kimenet.h"
#include "relation/join/b_resz.h"
#include "relation/join/menet_hiba.h"
#include "relation/join/menet_sema.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/szalak.h"
#include "table/tabla.h"

class SorForras;

// Writing a table as CSV: a header record of its names, then a record per
// row, each ended by an LF. A field is written as it is unless it holds a
// byte a bare field cannot (csv_nyelvtan.h: a comma, a double quote, a CR,
// an LF); then it goes in double quotes, each of its own doubled. A record
// of one empty field is written "", so that it is no empty line (which a
// reader passes over).

// Adds `cella` as a field (a short one copied without a call).
void CsvIdezve(BajtTar& szoveg, std::string_view cella);
inline void CsvCella(BajtTar& szoveg, std::string_view cella) {
    const std::size_t n = cella.size();
    if (CsvIdezni(cella.data(), n)) {
        CsvIdezve(szoveg, cella);
        return;
    }
    char* hely = szoveg.Vege(n);
    if (n <= 32) {
        RovidatMasol(hely, cella.data(), n);
    } else {
        std::memcpy(hely, cella.data(), n);
    }
    szoveg.Hozzaszamol(n);
}

// The names of a result, A's columns and then B's that `sema` keeps (or A's
// alone), as a header record.
std::string CsvFejlec(const Tabla& a, const Tabla* b = nullptr, const MenetSema* sema = nullptr);

// B's kept fields of every row of a held B, each written after a comma and
// the record ended, put together once and laid out group by group, so that
// an A row's partners are read one after the other: worth it where B's rows
// pair several times each.
class CsvBSzovegek {
  public:
    CsvBSzovegek(const BResz& resz, const MenetSema& sema);
    CsvBSzovegek(const CsvBSzovegek&) = delete;
    CsvBSzovegek& operator=(const CsvBSzovegek&) = delete;

    // The text of B's row `sorB`.
    std::string_view Sor(int sorB) const {
        return std::string_view(szoveg.Adat() + helyek[std::size_t(sorB)],
                                hosszak[std::size_t(sorB)]);
    }

  private:
    BajtTar szoveg;
    NagyTomb<std::size_t> helyek;  // by B's row number
    NagyTomb<std::uint32_t> hosszak;
};

// The CSV writer's sink of a join pass's rows (see relation/join/nyelok.h):
// each unit's records in a buffer of its thread's own, handed to the output
// in turn. A's part of a record is put together once for all of the row's
// partners, and B's comes from `bSzovegek` where it is given.
class CsvNyelo {
  public:
    // A unit's records may take up to `gyujtes` bytes (at least DARAB)
    // before they wait for the unit's turn (see GyujtesKerete).
    CsvNyelo(KettosKimenet& kimenet, const MenetSema& sema, const CsvBSzovegek* bSzovegek,
             std::size_t gyujtes)
        : kimenet(kimenet),
          sema(sema),
          bSzovegek(bSzovegek),
          gyujtes(gyujtes > DARAB ? gyujtes : DARAB),
          pufferek(new BajtTar[std::size_t(LEGTOBB_SZAL) + 1]) {}

    class Darab {
      public:
        Darab(CsvNyelo& nyelo, int szal) : szoveg(nyelo.pufferek[std::size_t(szal)]) {}

      private:
        friend class CsvNyelo;
        BajtTar& szoveg;
        int aSor = -1;  // the A row whose part stands at aKezdet
        std::size_t aKezdet = 0;
        std::size_t aHossz = 0;
    };
    template <typename ACellak, typename BCellak>
    void Sor(Darab& d, int sorA, const ACellak& a, const BCellak& b, int sorB) {
        BajtTar& t = d.szoveg;
        if (sorA == d.aSor) {
            char* hely = t.Vege(d.aHossz);
            std::memcpy(hely, t.Adat() + d.aKezdet, d.aHossz);
            t.Hozzaszamol(d.aHossz);
        } else {
            d.aKezdet = t.Hossz();
            for (int o = 0; o < sema.OszlopokA(); ++o) {
                if (o > 0) t.Hozzaad(',');
                CsvCella(t, a.Cella(o));
            }
            if (sema.EgyOszlop() && a.Cella(0).empty()) t.Hozzaad("\"\"", 2);
            d.aHossz = t.Hossz() - d.aKezdet;
            d.aSor = sorA;
        }
        if (bSzovegek != nullptr && sorB >= 0) {
            const std::string_view bSzoveg = bSzovegek->Sor(sorB);
            char* hely = t.Vege(bSzoveg.size());
            if (bSzoveg.size() <= 32) {
                RovidatMasol(hely, bSzoveg.data(), bSzoveg.size());
            } else {
                std::memcpy(hely, bSzoveg.data(), bSzoveg.size());
            }
            t.Hozzaszamol(bSzoveg.size());
            return;
        }
        for (int k = 0; k < sema.Marado(); ++k) {
            t.Hozzaad(',');
            CsvCella(t, b.Cella(k));
        }
        t.Hozzaad('\n');
    }
    std::size_t Meret(const Darab& d) const { return d.szoveg.Hossz(); }
    std::size_t Gyujtes() const { return gyujtes; }
    // A record of DARAB bytes or more is written from where its fields lie.
    static constexpr bool KOZVETLEN = true;
    template <typename ACellak, typename BCellak>
    bool Nagy(const ACellak& a, const BCellak& b) const {
        std::size_t hossz = 0;
        for (int o = 0; o < sema.OszlopokA(); ++o) hossz += a.Cella(o).size();
        for (int k = 0; k < sema.Marado(); ++k) hossz += b.Cella(k).size();
        return hossz >= DARAB;
    }
    template <typename ACellak, typename BCellak>
    MenetHiba Kozvetlen(Darab& d, int, const ACellak& a, const BCellak& b, int) {
        d.aSor = -1;
        bool jo = true;
        for (int o = 0; o < sema.OszlopokA() && jo; ++o) {
            jo = (o == 0 || kimenet.Ir(",", 1)) && NagyCella(kimenet, a.Cella(o));
        }
        for (int k = 0; k < sema.Marado() && jo; ++k) {
            jo = kimenet.Ir(",", 1) && NagyCella(kimenet, b.Cella(k));
        }
        jo = jo && kimenet.SorVege();
        return jo ? MenetHiba{} : MenetHiba::Van(MenetHiba::Fajta::KIMENET_IRAS);
    }
    MenetHiba Atad(Darab& d) {
        const bool jo = kimenet.Ir(d.szoveg.Adat(), d.szoveg.Hossz());
        d.szoveg.Levag(0);
        d.aSor = -1;
        return jo ? MenetHiba{} : MenetHiba::Van(MenetHiba::Fajta::KIMENET_IRAS);
    }
    // Writes a long field straight to `kimenet`, quoted where it must be.
    static bool NagyCella(KettosKimenet& kimenet, std::string_view cella);
    // A piece worth handing on.
    static constexpr std::size_t DARAB = std::size_t(1) << 20;

  private:
    KettosKimenet& kimenet;
    const MenetSema& sema;
    const CsvBSzovegek* bSzovegek;
    const std::size_t gyujtes;
    std::unique_ptr<BajtTar[]> pufferek;  // one per thread, reused unit after unit
};

// The output of a CSV run: the bytes go to `fajl` alone (no echo), as they
// are on every platform. Every failed write ends the run; the output
// replaces an existing file only once it is complete (Lezar).
class CsvIro {
  public:
    // REQUIRES: `fajl` is open and outlives the writer.
    explicit CsvIro(KimenetiFajl& fajl);
    CsvIro(const CsvIro&) = delete;
    CsvIro& operator=(const CsvIro&) = delete;
    ~CsvIro();

    // A header record, given as CsvFejlec makes it.
    void Fejlec(const std::string& rekord);
    // Where a join pass's records are written (see CsvNyelo).
    KettosKimenet& Kimenet() { return *kimenet; }
    // The rows of a table of `oszlopok` columns, wherever they are; what
    // went wrong reading them.
    MenetHiba TablatIr(const SorForras& forras, int oszlopok);
    // Ends the run for a write that failed.
    [[noreturn]] void IrasiHiba();
    // Completes the output and puts it in place.
    void Lezar();

  private:
    KimenetiFajl& fajl;
    std::unique_ptr<KettosKimenet> kimenet;
};

#endif  // NATJOIN_CSV_CSV_IRO_H_
