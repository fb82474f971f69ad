#ifndef NATJOIN_RELATION_IRO_EREDMENY_IRO_H_
#define NATJOIN_RELATION_IRO_EREDMENY_IRO_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "containers/bajt_tar.h"
#include "containers/nagy_tomb.h"
#include "containers/rovid_futam.h"
#include "relation/iro/kettos_kimenet.h"
#include "relation/join/b_resz.h"
#include "relation/join/menet_hiba.h"
#include "relation/join/menet_sema.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/szalak.h"

class BemenetBajtjai;
class Keret;
class SorForras;

// Writes the output file, everything echoed to standard output: the input's
// copy (already in the output file where `bemenet` holds it there), one line
// end, then the final table: its header line, then its rows, each cell
// followed by a space and each row by a line end. The output replaces an
// existing file only once it is complete (Lezar). Every failure ends the run
// (the output cannot be created or written).
class EredmenyIro {
  public:
    // Opens the output (takes `megnyitott` where it was opened already, or
    // tried), and writes the input's copy and the line end after it.
    // A failed read of the copy is told within the budget `keret`.
    EredmenyIro(const std::string& kimenetNev, const BemenetBajtjai& bemenet, const Keret& keret,
                KimenetiFajl* megnyitott = nullptr);
    EredmenyIro(const EredmenyIro&) = delete;
    EredmenyIro& operator=(const EredmenyIro&) = delete;
    ~EredmenyIro();

    // The final table's header line (without its line end).
    void Fejlec(const std::string& sor);
    // Where a join pass's rows are written (see IroNyelo).
    KettosKimenet& Kimenet() { return *kimenet; }
    // The rows of a table of `oszlopok` columns, wherever its values are;
    // what went wrong reading them.
    // REQUIRES: the table passed its checks for writing.
    MenetHiba TablatIr(const SorForras& forras, int oszlopok);
    // Ends the run for a write that failed.
    [[noreturn]] void IrasiHiba();
    // Completes the output and puts it in place, on the disk (a flush that
    // fails ends the run as a failed write). Where only the folder's flush
    // after the rename fails, the output is in place: a warning says so.
    void Lezar();

  private:
    std::string nev;
    KimenetiFajl sajat;
    KimenetiFajl* ki;
    std::unique_ptr<KettosKimenet> kimenet;
};

// B's kept cells of every row of a held B, as the output shows them (each
// cell followed by a space, the row by a line end), put together once and
// laid out group by group, so that an A row's partners are read one after
// the other: worth it where B's rows pair several times each.
class BSzovegek {
  public:
    BSzovegek(const BResz& resz, const MenetSema& sema);
    BSzovegek(const BSzovegek&) = delete;
    BSzovegek& operator=(const BSzovegek&) = delete;

    // The text of B's row `sorB`.
    std::string_view Sor(int sorB) const {
        const std::size_t kezdet = helyek[std::size_t(sorB)];
        return std::string_view(szoveg.Adat() + kezdet, hosszak[std::size_t(sorB)]);
    }

  private:
    BajtTar szoveg;
    NagyTomb<std::size_t> helyek;  // by B's row number
    NagyTomb<std::uint32_t> hosszak;
};

// The writer's sink of a join pass's rows (see relation/join/nyelok.h): each
// unit's rows as the output shows them, in a buffer of its thread's own,
// handed to the output in turn. A's part of a row is put together once for
// all of the row's partners, and B's comes from `bSzovegek` where it is given.
class IroNyelo {
  public:
    // A unit's rows may take up to `gyujtes` bytes (at least DARAB) before
    // it waits for its turn.
    IroNyelo(KettosKimenet& kimenet, const MenetSema& sema, const BSzovegek* bSzovegek,
             std::size_t gyujtes)
        : kimenet(kimenet),
          sema(sema),
          bSzovegek(bSzovegek),
          gyujtes(gyujtes > DARAB ? gyujtes : DARAB),
          pufferek(new BajtTar[std::size_t(LEGTOBB_SZAL) + 1]) {}

    class Darab {
      public:
        Darab(IroNyelo& nyelo, int szal) : szoveg(nyelo.pufferek[std::size_t(szal)]) {}

      private:
        friend class IroNyelo;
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
            for (int o = 0; o < sema.OszlopokA(); ++o) Cella(t, a.Cella(o));
            d.aHossz = t.Hossz() - d.aKezdet;
            d.aSor = sorA;
        }
        if (bSzovegek != nullptr && sorB >= 0) {
            const std::string_view bSzoveg = bSzovegek->Sor(sorB);
            char* hely = t.Vege(bSzoveg.size() + 32);
            if (bSzoveg.size() <= 32) {
                RovidatMasol(hely, bSzoveg.data(), bSzoveg.size());
            } else {
                std::memcpy(hely, bSzoveg.data(), bSzoveg.size());
            }
            t.Hozzaszamol(bSzoveg.size());
            return;
        }
        for (int k = 0; k < sema.Marado(); ++k) Cella(t, b.Cella(k));
        t.Hozzaad('\n');
    }
    std::size_t Meret(const Darab& d) const { return d.szoveg.Hossz(); }
    std::size_t Gyujtes() const { return gyujtes; }
    // A row of DARAB bytes or more is written from where its cells lie.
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
        for (int o = 0; o < sema.OszlopokA() && jo; ++o) jo = NagyCella(a.Cella(o));
        for (int k = 0; k < sema.Marado() && jo; ++k) jo = NagyCella(b.Cella(k));
        jo = jo && kimenet.SorVege();
        return jo ? MenetHiba{} : MenetHiba::Van(MenetHiba::Fajta::KIMENET_IRAS);
    }
    MenetHiba Atad(Darab& d) {
        const bool jo = kimenet.Ir(d.szoveg.Adat(), d.szoveg.Hossz());
        d.szoveg.Levag(0);
        d.aSor = -1;
        return jo ? MenetHiba{} : MenetHiba::Van(MenetHiba::Fajta::KIMENET_IRAS);
    }
    // Adds a cell as the output shows it: followed by a space (a short one
    // copied without a call).
    static void Cella(BajtTar& szoveg, std::string_view cella) {
        const std::size_t n = cella.size();
        char* hely = szoveg.Vege(n + 33);
        if (n <= 32) {
            RovidatMasol(hely, cella.data(), n);
        } else {
            std::memcpy(hely, cella.data(), n);
        }
        hely[n] = ' ';
        szoveg.Hozzaszamol(n + 1);
    }
    // A piece worth handing on.
    static constexpr std::size_t DARAB = std::size_t(1) << 20;

  private:
    bool NagyCella(std::string_view cella) { return kimenet.Ir(cella) && kimenet.Ir(" ", 1); }

    KettosKimenet& kimenet;
    const MenetSema& sema;
    const BSzovegek* bSzovegek;
    const std::size_t gyujtes;
    std::unique_ptr<BajtTar[]> pufferek;  // one per thread, reused unit after unit
};

#endif  // NATJOIN_RELATION_IRO_EREDMENY_IRO_H_
