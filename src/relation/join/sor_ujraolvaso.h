#ifndef NATJOIN_RELATION_JOIN_SOR_UJRAOLVASO_H_
#define NATJOIN_RELATION_JOIN_SOR_UJRAOLVASO_H_

#include "relation/join/menet_hiba.h"
#include "table/cellak.h"

class Tabla;

// Where the rows of a table that does not hold them (Tabla::Lusta) are read
// again from, through the grammar that loaded them: the input's copy
// (BemenetSorai) or a CSV file (CsvSorai). The join engine reads such a table
// through this alone (SorForras), so it knows neither loader. Several
// threads may read at once.
class SorUjraolvaso {
  public:
    // Called with each row: its number and its cells (valid during the
    // call); false stops the reading there.
    using Sorra = bool (*)(void* adat, int sor, const SorCellak& cellak);
    // Calls `f` for every row of `tabla`, in order. What went wrong:
    // BEMENET_OLVASAS where the bytes could not be read again, TUL_NAGY_SOR
    // for a row of 4 GiB or more.
    virtual MenetHiba TablatBejar(const Tabla& tabla, Sorra f, void* adat) const = 0;

  protected:
    SorUjraolvaso() = default;
    SorUjraolvaso(const SorUjraolvaso&) = default;
    SorUjraolvaso& operator=(const SorUjraolvaso&) = default;
    ~SorUjraolvaso() = default;
};

#endif  // NATJOIN_RELATION_JOIN_SOR_UJRAOLVASO_H_
