#ifndef NATJOIN_RELATION_JOIN_TERV_H_
#define NATJOIN_RELATION_JOIN_TERV_H_

#include <memory>
#include <string>
#include <string_view>

#include "containers/lista.h"
#include "containers/nagy_tomb.h"
#include "relation/kulcs_csoportok.h"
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
    // True iff a result row of A and B has one column (A's only one).
    bool EgyOszlop(const Tabla& a) const { return a.getOszlopokSzama() + marado == 1; }
    // Appends the common names to `nevek`, in A's order.
    void KozosNevek(const Tabla& a, Lista<std::string>& nevek) const;
    // True iff the result's header line reads back as its names and types,
    // so that a table built from the result's cells is the one its text
    // would give (see FejlecMelyseg).
    bool Pontos(const Tabla& a, const Tabla& b) const;

  private:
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

// The pairs of one join pass, found without visiting the pairs that do not
// match: B's rows are grouped by their common cells, and each row of A notes
// the first row of its group. Pairs run in A-major order: A's rows in order,
// each with its matching B rows in B's order.
//
// A result row is A's cells followed by B's cells outside the common columns.
// REQUIRES: both tables are complete with every column sound
// (Tabla::OszlopRendben); both, and the schema, outlive the plan.
class JoinTerv {
  public:
    JoinTerv(const Tabla& a, const Tabla& b, const MenetSema& sema);
    JoinTerv(const JoinTerv&) = delete;
    JoinTerv& operator=(const JoinTerv&) = delete;

    const Tabla& A() const { return a; }
    const Tabla& B() const { return b; }
    // The next B row paired with the same A row after `sorB`, or -1.
    int KovetkezoB(int sorB) const { return csoportok.KovetkezoSor(sorB); }
    // B's cells that a result row keeps, in B's column order.
    int MaradoB() const { return maradoB; }
    std::string_view CellaB(int sorB, int k) const { return b.Ertek(sorB, maradoOszlopB[k]); }
    // B's columns that a result row keeps (MaradoB of them).
    const int* MaradoOszlopok() const { return maradoOszlopB; }

    // Whether any pair matches.
    bool VanPar() const { return talalatok > 0; }
    // True when B's rows pair several times each on average, as far as the
    // plan tells without counting the pairs.
    bool TobbszorosPartnerek() const {
        return talalatok >= 2 * static_cast<long long>(csoportok.Csoportok()) ||
               b.getSorokSzama() >= 2 * csoportok.Csoportok();
    }

    // The rows of the result, the one place they are produced: for every A
    // row with partners, in order, `f(sorA, csoport, egyetlen)` with the
    // first of its partners (which names its group: the rest follow through
    // KovetkezoB, in B's order) and whether it is the only one. Without
    // `eltunokIs` the rows that vanish from a table built of them are left
    // out: a one-column result whose only cell is empty reads back as no row.
    // With ELOHOZ, what the rows a little ahead will read of B is fetched in
    // stages (A's partners lie anywhere in B), each once the one before is in.
    template <bool ELOHOZ, typename F>
    void ASorok(bool eltunokIs, F f) const;
    // The same pair by pair: `f(sorA, sorB)`.
    template <typename F>
    void Parok(bool eltunokIs, F f) const {
        ASorok<true>(eltunokIs, [&](int sorA, int elso, bool egyetlen) {
            if (egyetlen) {
                f(sorA, elso);
                return;
            }
            for (int sorB = elso; sorB >= 0; sorB = csoportok.KovetkezoSor(sorB)) f(sorA, sorB);
        });
    }

  private:
    // A row `sorA`'s first partner in B, or -1.
    int ElsoB(int sorA) const {
        const int elso = elsoB[sorA];
        return elso >= -1 ? elso : -2 - elso;
    }

    const Tabla& a;
    const Tabla& b;
    const int maradoB;
    const int* const maradoOszlopB;
    KulcsCsoportok csoportok;
    // Each A row's first partner in B: -1 when it has none, -2 - the row
    // when that row is its only partner.
    NagyTomb<int> elsoB;
    long long talalatok = 0;  // A rows with partners
    const bool egyOszlop;     // the result has one column (see SorEltunik)
};

template <bool ELOHOZ, typename F>
void JoinTerv::ASorok(bool eltunokIs, F f) const {
    const int sorokA = a.getSorokSzama();
    for (int sorA = 0; sorA < sorokA; ++sorA) {
        if (ELOHOZ) {
            if (sorA + 12 < sorokA && elsoB[sorA + 12] != -1) b.SortElohoz(ElsoB(sorA + 12));
            if (sorA + 6 < sorokA && elsoB[sorA + 6] != -1) b.ErtekeketElohoz(ElsoB(sorA + 6));
        }
        const int elso = elsoB[sorA];
        if (elso == -1) continue;
        if (!eltunokIs && SorEltunik(egyOszlop, a.Ertek(sorA, 0))) continue;
        f(sorA, elso < -1 ? -2 - elso : elso, elso < -1);
    }
}

#endif  // NATJOIN_RELATION_JOIN_TERV_H_
