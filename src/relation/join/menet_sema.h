#ifndef NATJOIN_RELATION_JOIN_MENET_SEMA_H_
#define NATJOIN_RELATION_JOIN_MENET_SEMA_H_

#include <memory>
#include <string>
#include <string_view>

#include "containers/lista.h"
#include "table/tabla.h"

// The columns of one join pass: the attributes common to A and B (their
// positions in A and in B, in A's column order) and B's columns that a result
// row keeps, in B's order. Found by looking B's names up in A.
// REQUIRES: neither table repeats an attribute name.
class MenetSema {
  public:
    MenetSema(const Tabla& a, const Tabla& b);
    MenetSema(const MenetSema&) = delete;
    MenetSema& operator=(const MenetSema&) = delete;

    int Kozosek() const { return kozosek; }
    const int* KozosA() const { return kozosA.get(); }
    const int* KozosB() const { return kozosB.get(); }
    int Marado() const { return marado; }
    const int* MaradoB() const { return maradoB.get(); }
    // How many columns A has, and a result row.
    int OszlopokA() const { return oszlopokA; }
    int Oszlopok() const { return oszlopokA + marado; }
    // True iff a result row has one column (A's only one).
    bool EgyOszlop() const { return oszlopokA + marado == 1; }
    // Appends the common names to `nevek`, in A's order.
    void KozosNevek(const Tabla& a, Lista<std::string>& nevek) const;
    // True iff the result's header line reads back as its names and types,
    // so that a table built from the result's cells is the one its text
    // would give (see FejlecMelyseg).
    bool Pontos(const Tabla& a, const Tabla& b) const;

  private:
    int oszlopokA = 0;
    int kozosek = 0;
    std::unique_ptr<int[]> kozosA;
    std::unique_ptr<int[]> kozosB;
    int marado = 0;
    std::unique_ptr<int[]> maradoB;
};

// Whether a result row vanishes from a table built of it: a row of a
// one-column result whose only cell (A's first) is empty reads back as no row.
inline bool SorEltunik(bool egyOszlop, std::string_view elsoCella) {
    return egyOszlop && elsoCella.empty();
}

#endif  // NATJOIN_RELATION_JOIN_MENET_SEMA_H_
