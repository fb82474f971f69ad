#ifndef NATJOIN_RELATION_JOIN_TERV_H_
#define NATJOIN_RELATION_JOIN_TERV_H_

#include <memory>
#include <string>
#include <string_view>

#include "containers/lista.h"
#include "relation/kulcs_csoportok.h"
#include "table/tabla.h"

// The pairs of one join pass, found without visiting the pairs that do not
// match: B's rows are grouped by their common cells, and each row of A notes
// the first row of its group. Pairs run in A-major order: A's rows in order,
// each with its matching B rows in B's order.
//
// A result row is A's cells followed by B's cells outside the common columns.
// REQUIRES: every common name is a column of both tables, both tables are
// complete with every column sound (Tabla::OszlopRendben); both outlive the plan.
class JoinTerv {
  public:
    JoinTerv(const Tabla& a, const Tabla& b, const Lista<std::string>& azonosAttribok);
    JoinTerv(const JoinTerv&) = delete;
    JoinTerv& operator=(const JoinTerv&) = delete;

    const Tabla& A() const { return a; }
    const Tabla& B() const { return b; }
    // The first B row paired with A row `sorA`, or -1 when it pairs with none.
    int ElsoB(int sorA) const { return elsoB[sorA]; }
    // The next B row paired with the same A row after `sorB`, or -1.
    int KovetkezoB(int sorB) const { return csoportok.KovetkezoSor(sorB); }
    // B's cells that a result row keeps, in B's column order.
    int MaradoB() const { return maradoB; }
    std::string_view CellaB(int sorB, int k) const { return b.Ertek(sorB, maradoOszlopB[k]); }

    // How many pairs match.
    long long Parok() const { return parok; }
    // True when A row `sorA`'s result rows vanish from a table built of
    // them: a one-column result whose only cell is empty reads back as no row.
    bool Eltunik(int sorA) const { return egyOszlop && a.Ertek(sorA, 0).empty(); }

    // The rows of the result, in order: `f(sorA, sorB)` for every pair whose
    // row does not vanish.
    template <typename F>
    void EredmenySorok(F f) const {
        for (int sorA = 0; sorA < a.getSorokSzama(); ++sorA) {
            int sorB = elsoB[sorA];
            if (sorB < 0 || Eltunik(sorA)) continue;
            for (; sorB >= 0; sorB = csoportok.KovetkezoSor(sorB)) f(sorA, sorB);
        }
    }

  private:
    const Tabla& a;
    const Tabla& b;
    int maradoB = 0;
    std::unique_ptr<int[]> maradoOszlopB;
    KulcsCsoportok csoportok;
    std::unique_ptr<int[]> elsoB;
    long long parok = 0;
    bool egyOszlop;
};

#endif  // NATJOIN_RELATION_JOIN_TERV_H_
