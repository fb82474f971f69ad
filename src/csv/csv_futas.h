#ifndef NATJOIN_CSV_CSV_FUTAS_H_
#define NATJOIN_CSV_CSV_FUTAS_H_

#include <string>

#include "containers/lista.h"

// One run of natjoin --csv: the CSV files `bemenetek` ("-": standard input),
// each one table, joined pairwise from left to right by the program's one
// join engine, within the run's memory budget and threads, and the result
// written as CSV into `kimenetNev` ("-": standard output), which replaces an
// existing file only once it is complete. One file gives its table itself.
// Nothing else reaches standard output: no copy of the input, no echo, no
// closing line. Warnings (no common column, an empty result) go to standard
// error. Every error ends the run through Vegzetes with its detail line
// alone ("natjoin: FILE:LINE: ..."), status 1 and no key wait, an existing
// output left as it was. REQUIRES: at least one file.
void CsvFuttat(const Lista<std::string>& bemenetek, const std::string& kimenetNev);

#endif  // NATJOIN_CSV_CSV_FUTAS_H_
