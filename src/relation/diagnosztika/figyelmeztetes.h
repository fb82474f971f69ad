#ifndef NATJOIN_RELATION_DIAGNOSZTIKA_FIGYELMEZTETES_H_
#define NATJOIN_RELATION_DIAGNOSZTIKA_FIGYELMEZTETES_H_

#include <string>

#include "containers/lista.h"
#include "table/tabla.h"

class BemenetBajtjai;

// The warnings of a run that goes on by the format's rules but likely not as
// its user meant: one line each on standard error ("natjoin: warning: ...",
// see Figyelmeztet). They change nothing else: not standard output, not the
// output file, not the exit status.

// Where the join line names fewer than two tables (`nevek`), nothing is
// joined and the last of `tablak` is written as it is: warns unless its one
// name is that table's. Names whose words were run together (spaces dropped,
// see Betolto::FejlecetOlvas) or that hold a ";" are told to be separated by
// commas. `bemenet`: the input's bytes, read again for the join line's text.
void KevesNevFigyelmeztet(const Lista<std::string>& nevek, const Lista<Tabla>& tablak,
                          const BemenetBajtjai& bemenet);

// Warns of the pass of `a` with `b` where its attributes are likely not
// the ones meant. Without an attribute in common (`vanKozos` false): that
// every pair of rows is kept, and which names differ only by bytes that do
// not show (see LathatoSor) or else only in case. With one: which names
// differ only by bytes that do not show (the join is not on them); nothing
// where none do.
void MenetFigyelmeztet(const Tabla& a, const Tabla& b, bool vanKozos);

// The text of those warnings, without "natjoin: warning: " ("" for none).
std::string KevesNevFigyelmeztetes(const Lista<std::string>& nevek, const Lista<Tabla>& tablak,
                                   const BemenetBajtjai& bemenet);
std::string MenetFigyelmeztetes(const Tabla& a, const Tabla& b, bool vanKozos);
// The same with `a` and `b` told as `aNeve` and `bNeve` (each a quoted name
// or words).
std::string MenetFigyelmeztetes(const Tabla& a, const Tabla& b, bool vanKozos,
                                const std::string& aNeve, const std::string& bNeve);

#endif  // NATJOIN_RELATION_DIAGNOSZTIKA_FIGYELMEZTETES_H_
