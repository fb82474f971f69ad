#ifndef NATJOIN_CSV_CSV_BETOLTO_H_
#define NATJOIN_CSV_CSV_BETOLTO_H_

#include <string>

#include "csv/csv_nyelvtan.h"
#include "relation/betoltes/szoveg_olvaso.h"
#include "table/tabla_epito.h"

class BemenetBajtjai;

// What is wrong with a CSV file as a table, and where.
struct CsvHiba {
    enum class Fajta {
        NINCS,           // nothing
        URES,            // no record at all: no header
        MEZOK_SZAMA,     // a record with more or fewer fields than the header
        NYITOTT_IDEZET,  // a quoted field left open at the end of the file
        ISMETELT_NEV,    // a name twice in the header
        MASOLAT,         // the copy of a file that cannot be read again could not be kept
    };
    Fajta fajta = Fajta::NINCS;
    CsvSorSzam sor = 0;   // the line the fault stands on (where its record or quote began)
    long long mezok = 0;  // MEZOK_SZAMA: the record's fields
    int fejlecMezok = 0;  // and the header's
    std::string nev;      // ISMETELT_NEV: the name
    int elso = 0;         // and its columns, from 1
    int masodik = 0;
    int kod = 0;  // MASOLAT: the system's error number
    explicit operator bool() const { return fajta != Fajta::NINCS; }
};

// The detail line of `hiba` in the file named `fajl`: "FILE:LINE: what is
// wrong; what to do" (without "natjoin: "). REQUIRES: hiba is not NINCS or MASOLAT.
std::string CsvHibaSzovege(const std::string& fajl, const CsvHiba& hiba);

// The name of a CSV file's table: the file's name without its folder and
// its ".csv" (any case); "-" for standard input.
std::string CsvTablaNev(const std::string& fajl);

// Fills the table that `epito` builds (fresh) from the CSV text `forras`
// gives piece by piece: its name is `nev`, its columns the header's fields
// (with empty type texts), its rows the records after it, every value as the
// text it unquotes to. Every piece also goes to `masolat` where one is given
// (the file's bytes as they are, for a table read again). Stops at the first
// fault; the table is then to be dropped. The fault, or NINCS.
CsvHiba CsvTablatOlvas(DarabForras forras, void* adat, const std::string& nev, TablaEpito& epito,
                       BemenetBajtjai* masolat = nullptr);

#endif  // NATJOIN_CSV_CSV_BETOLTO_H_
