#ifndef NATJOIN_RELATION_EREDMENY_IRO_H_
#define NATJOIN_RELATION_EREDMENY_IRO_H_

#include <cstddef>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "containers/bajt_tar.h"
#include "containers/rovid_futam.h"
#include "relation/join/menet_hiba.h"
#include "relation/join/menet_sema.h"
#include "relation/kettos_kimenet.h"
#include "rendszer/kimeneti_fajl.h"

class BemenetBajtjai;
class Keret;
class SorForras;

// Ends the run with FAJL_IRAS_HIBA for the failed write of `fajl`, the output file.
[[noreturn]] void KimenetIrasiHiba(const KimenetiFajl& fajl);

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
    // Completes the output and puts it in place.
    void Lezar();

  private:
    std::string nev;
    KimenetiFajl sajat;
    KimenetiFajl* ki;
    std::unique_ptr<KettosKimenet> kimenet;
};

// The writer's sink of a join pass's rows (see relation/join/nyelok.h): each
// unit's rows as the output shows them, in a buffer of its own, handed to the
// output in turn.
class IroNyelo {
  public:
    IroNyelo(KettosKimenet& kimenet, const MenetSema& sema) : kimenet(kimenet), sema(sema) {}

    class Darab {
      public:
        explicit Darab(IroNyelo&) {}

      private:
        friend class IroNyelo;
        BajtTar szoveg;
    };
    template <typename ACellak, typename BCellak>
    void Sor(Darab& d, int, const ACellak& a, const BCellak& b, int) {
        for (int o = 0; o < sema.OszlopokA(); ++o) Cella(d.szoveg, a.Cella(o));
        for (int k = 0; k < sema.Marado(); ++k) Cella(d.szoveg, b.Cella(k));
        d.szoveg.Hozzaad('\n');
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
    bool Teli(const Darab& d) const { return d.szoveg.Hossz() >= DARAB; }
    MenetHiba Atad(Darab& d) {
        const bool jo = kimenet.Ir(d.szoveg.Adat(), d.szoveg.Hossz());
        d.szoveg.Levag(0);
        return jo ? MenetHiba{} : MenetHiba::Van(MenetHiba::Fajta::KIMENET_IRAS);
    }

    // A piece worth handing on.
    static constexpr std::size_t DARAB = std::size_t(1) << 20;

  private:
    KettosKimenet& kimenet;
    const MenetSema& sema;
};

#endif  // NATJOIN_RELATION_EREDMENY_IRO_H_
