#ifndef NATJOIN_RELATION_EREDMENY_IRO_H_
#define NATJOIN_RELATION_EREDMENY_IRO_H_

#include <string>

class BemenetBajtjai;
class JoinTerv;
class KimenetiFajl;
class Tabla;

// Ends the run with FAJL_IRAS_HIBA for the failed write of `fajl`, the output file.
[[noreturn]] void KimenetIrasiHiba(const KimenetiFajl& fajl);

// Writes the output file `kimenetNev`, everything echoed to standard output:
// the input's copy (already in the output file where `bemenet` holds it
// there), one line end, then the final table: the rows of the pending last
// pass `terv` under the header line `fejlec`, streamed as they are produced,
// or else the stored table `tabla` (nothing when both are null). The output
// replaces an existing file only once it is complete. Ends the run when the
// output cannot be created or written.
// REQUIRES: `tabla` passed its checks for writing.
void EredmenytIr(const std::string& kimenetNev, const BemenetBajtjai& bemenet,
                 const std::string& fejlec, const JoinTerv* terv, const Tabla* tabla);

#endif  // NATJOIN_RELATION_EREDMENY_IRO_H_
