#ifndef NATJOIN_RELATION_EREDMENY_IRO_H_
#define NATJOIN_RELATION_EREDMENY_IRO_H_

#include <memory>
#include <string>

#include "rendszer/kimeneti_fajl.h"

class BemenetBajtjai;
class JoinTerv;
class KettosKimenet;
class KulsoMenet;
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
    EredmenyIro(const std::string& kimenetNev, const BemenetBajtjai& bemenet,
                KimenetiFajl* megnyitott = nullptr);
    EredmenyIro(const EredmenyIro&) = delete;
    EredmenyIro& operator=(const EredmenyIro&) = delete;
    ~EredmenyIro();

    // The final table's header line (without its line end).
    void Fejlec(const std::string& sor);
    // The rows of the pending last pass, streamed as they are produced.
    void TervetIr(const JoinTerv& terv);
    // The rows of the last pass made with A read row by row: A's `oszlopokA`
    // cells, then B's `marado` kept cells. REQUIRES: menet.Elokeszit() was true.
    void KulsotIr(KulsoMenet& menet, int oszlopokA, int marado);
    // The rows of a table of `oszlopok` columns, wherever its values are.
    // REQUIRES: the table passed its checks for writing.
    void TablatIr(const SorForras& forras, int oszlopok);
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

#endif  // NATJOIN_RELATION_EREDMENY_IRO_H_
