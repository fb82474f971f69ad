#ifndef NATJOIN_RELATION_DIAGNOSZTIKA_HIBA_RESZLETEK_H_
#define NATJOIN_RELATION_DIAGNOSZTIKA_HIBA_RESZLETEK_H_

#include <cstdint>
#include <string>

#include "containers/lista.h"
#include "table/tabla.h"

class Betolto;
class BemenetBajtjai;
class Keret;
class KimenetiFajl;

// The checks a table must pass before it is joined or written, and the
// detail lines of the input's errors: what is wrong and on which line of the
// input. The details are only made once a run has failed, by reading the
// input's bytes again through the same grammar as the loader (streamed, in
// pieces); a normal run pays nothing for them.

// Ends the run when `tabla` cannot be written (incomplete, or a column whose
// values lie in the other list than its type names) or, with `semaIs`, joined
// (an attribute name repeated, "-1", or holding "|"). `blokk` is the table's
// block (from 0) in the input, -1 for a join's result.
void TablatEllenoriz(const Tabla& tabla, int blokk, bool semaIs, const BemenetBajtjai& bemenet);

// Why the join header could not be read, from the loader that tried.
std::string JoinFejlecHibaja(const Betolto& betolto);
// Why a join-line name matches no table; `tablak` holds `bemenetiTablak` input
// tables first. With the input's bytes, the input is read again for the
// mistakes behind a missing name: a first line that is a table's header
// rather than a join line, and the name's header line standing inside the
// block of the table before it (no empty line between them).
std::string NevHibaja(const std::string& nev, const Lista<Tabla>& tablak, int bemenetiTablak,
                      const BemenetBajtjai* bemenet = nullptr);
// Why the pass of `a` with `b`, on the common attributes `kozosek`, has no row.
std::string UresJoinOka(const Tabla& a, const Tabla& b, const Lista<std::string>& kozosek);

// The detail lines of a table's faults, found by reading the input again.
class HibaReszletek {
  public:
    // REQUIRES: `bemenet` holds the whole input and outlives the object.
    explicit HibaReszletek(const BemenetBajtjai& bemenet) : bemenet(bemenet) {}

    // Why `tabla`, built from block `blokk` (from 0) of the input or from a
    // join when `blokk` is -1, is incomplete.
    std::string HianyosTabla(const Tabla& tabla, int blokk) const;
    // Which value of column `oszlop` lies in the other list than its type names.
    std::string RosszErtek(const Tabla& tabla, int blokk, int oszlop) const;

  private:
    const BemenetBajtjai& bemenet;
};

// Ends the run with "Nincs eleg memoria!": what did not fit in memory (the
// budget `keret`) could not be written into a temporary file (or, with
// `olvasas`, not read back from it); the detail names the folder and the
// system's reason `hibakod`.
[[noreturn]] void AtmenetiHiba(int hibakod, bool olvasas, const Keret& keret);

// Ends the run with FAJL_IRAS_HIBA for the failed write of `fajl`, the output file.
[[noreturn]] void KimenetIrasiHiba(const KimenetiFajl& fajl);

// Ends the run for the input's copy in `bemenet` that could not be read back
// (a table's rows read again): as the failed write of the output file where
// the copy was there and that write failed, and otherwise as a temporary
// file that could not be read.
[[noreturn]] void BemenetOlvasasiHiba(const BemenetBajtjai& bemenet, const Keret& keret);

// A number of bytes for a detail line: "300 bytes", "64 KiB", "97 MiB", "12 GiB".
std::string MeretSzoveg(std::uint64_t bajt);

// `ertek` for a detail line: quoted, its control characters written as
// escapes (\t, \r, \n, \xHH), and cut short, with its length said, when long.
std::string Idezve(const std::string& ertek);
// The same for a value of `hossz` bytes of which `eleje` holds the first ones
// (at least as many as are shown).
std::string Idezve(const std::string& eleje, std::size_t hossz);

// `szoveg` with its ASCII capitals made small, for comparing names but for case.
std::string KisBetus(std::string szoveg);

// The names of the tables in `tablak` for a detail line: "A, B, C", or the
// first few and how many more.
std::string TablaNevek(const Lista<Tabla>& tablak, int darab);

#endif  // NATJOIN_RELATION_DIAGNOSZTIKA_HIBA_RESZLETEK_H_
