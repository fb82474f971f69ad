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
#include "relation/iro/sor_szovegek.h"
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

// The own format's rows: each cell followed by a space, the row by a line
// end (the shape SorNyelo and TablaSorait take, see sor_szovegek.h).
struct SajatForma {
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
    template <typename Cellak>
    static void AResze(BajtTar& szoveg, const Cellak& a, int oszlopok, bool) {
        for (int o = 0; o < oszlopok; ++o) Cella(szoveg, a.Cella(o));
    }
    template <typename Cellak>
    static void BResze(BajtTar& szoveg, const Cellak& b, int marado) {
        for (int k = 0; k < marado; ++k) Cella(szoveg, b.Cella(k));
        szoveg.Hozzaad('\n');
    }
    template <typename ACellak, typename BCellak>
    static bool Kozvetlen(KettosKimenet& kimenet, const ACellak& a, int oszlopok, const BCellak& b,
                          int marado) {
        bool jo = true;
        for (int o = 0; o < oszlopok && jo; ++o) jo = kimenet.Ir(a.Cella(o)) && kimenet.Ir(" ", 1);
        for (int k = 0; k < marado && jo; ++k) jo = kimenet.Ir(b.Cella(k)) && kimenet.Ir(" ", 1);
        return jo && kimenet.SorVege();
    }
};

// B's kept cells of a held B as the output shows them, put together once.
using BSzovegek = BSorSzovegek<SajatForma>;
// The writer's sink of a join pass's rows.
using IroNyelo = SorNyelo<SajatForma>;

#endif  // NATJOIN_RELATION_IRO_EREDMENY_IRO_H_
