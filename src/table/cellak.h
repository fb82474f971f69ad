#ifndef NATJOIN_TABLE_CELLAK_H_
#define NATJOIN_TABLE_CELLAK_H_

#include <cstdint>
#include <string_view>

#include "table/tabla.h"

// The cells of one row, as every reader of rows hands them on: anything with
// Cella(o), the cell of column o.

// A row laid out back to back, with where each cell ends.
struct SorCellak {
    const char* adat;
    const std::uint32_t* vegek;  // vegek[o]: where cell o ends, from `adat`
    std::string_view Cella(int o) const {
        const std::uint32_t kezdet = o == 0 ? 0 : vegek[o - 1];
        return std::string_view(adat + kezdet, vegek[o] - kezdet);
    }
};

// A row of a table that holds its values (or its pairs).
struct TablaCellak {
    const Tabla& tabla;
    int sor;
    std::string_view Cella(int o) const { return tabla.Ertek(sor, o); }
};

#endif  // NATJOIN_TABLE_CELLAK_H_
