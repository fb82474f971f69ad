#ifndef NATJOIN_RELATION_JOIN_TERV_H_
#define NATJOIN_RELATION_JOIN_TERV_H_

#include <memory>
#include <string>
#include <string_view>

#include "containers/lista.h"
#include "containers/nagy_tomb.h"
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
    int ElsoB(int sorA) const {
        const int elso = elsoB[sorA];
        return elso >= -1 ? elso : -2 - elso;
    }
    // The next B row paired with the same A row after `sorB`, or -1.
    int KovetkezoB(int sorB) const { return csoportok.KovetkezoSor(sorB); }
    // B's cells that a result row keeps, in B's column order.
    int MaradoB() const { return maradoB; }
    std::string_view CellaB(int sorB, int k) const { return b.Ertek(sorB, maradoOszlopB[k]); }
    // B's columns that a result row keeps (MaradoB of them).
    const int* MaradoOszlopok() const { return maradoOszlopB.get(); }

    // Whether any pair matches.
    bool VanPar() const { return talalatok > 0; }
    // True when B's rows pair several times each on average, as far as the
    // plan tells without counting the pairs.
    bool TobbszorosPartnerek() const {
        return talalatok >= 2 * static_cast<long long>(csoportok.Csoportok()) ||
               b.getSorokSzama() >= 2 * csoportok.Csoportok();
    }
    // True when A row `sorA`'s result rows vanish from a table built of
    // them: a one-column result whose only cell is empty reads back as no row.
    bool Eltunik(int sorA) const { return egyOszlop && a.Ertek(sorA, 0).empty(); }

    // The rows of the result, in order: `f(sorA, sorB)` for every pair whose
    // row does not vanish.
    template <typename F>
    void EredmenySorok(F f) const {
        PartneresSorok<true>([&](int sorA, int elso, bool egyetlen) {
            if (egyetlen) {
                f(sorA, elso);
                return;
            }
            for (int sorB = elso; sorB >= 0; sorB = csoportok.KovetkezoSor(sorB)) f(sorA, sorB);
        });
    }

    // The same rows for a writer, by A row: `f(sorA, szoveg, vegek, kezdet,
    // darab)` for every A row with partners, where the kept cells of its
    // `darab` partners, each cell followed by one space and each partner by a
    // line feed, lie one after the other in `szoveg` from `kezdet`: partner i
    // ends at vegek[i] and the next begins there. The partners' text is put
    // together once per group, worth it when B's rows pair several times.
    template <typename F>
    void SorokCsoportonkent(F f);

  private:
    // The A rows whose result rows do not vanish, in order: `f(sorA, elso,
    // egyetlen)` with the first B partner and whether it is the only one.
    // With `elohoz`, what the rows a little ahead will read in B is fetched
    // in stages (A's partners lie anywhere in B), each once the one before is in.
    template <bool elohoz, typename F>
    void PartneresSorok(F f) const {
        const int sorokA = a.getSorokSzama();
        for (int sorA = 0; sorA < sorokA; ++sorA) {
            if (elohoz) {
                if (sorA + 12 < sorokA && elsoB[sorA + 12] != -1) b.SortElohoz(ElsoB(sorA + 12));
                if (sorA + 6 < sorokA && elsoB[sorA + 6] != -1) b.ErtekeketElohoz(ElsoB(sorA + 6));
            }
            const int elso = elsoB[sorA];
            if (elso == -1 || Eltunik(sorA)) continue;
            f(sorA, elso < -1 ? -2 - elso : elso, elso < -1);
        }
    }
    void CsoportSzovegetEpit();

    const Tabla& a;
    const Tabla& b;
    int maradoB = 0;
    std::unique_ptr<int[]> maradoOszlopB;
    KulcsCsoportok csoportok;
    // Each A row's first partner in B: -1 when it has none, -2 - the row
    // when that row is its only partner.
    NagyTomb<int> elsoB;
    // Per group, where its partners' text starts in `csoportSzoveg` and
    // where each of them ends (csoportVegek, from csoportElso[group]).
    std::string csoportSzoveg;
    std::unique_ptr<std::size_t[]> csoportVegek;
    std::unique_ptr<int[]> csoportElso;
    std::unique_ptr<int[]> csoportDarab;  // partners of each group, by its first row
    long long talalatok = 0;              // A rows with partners
    bool egyOszlop;
};

template <typename F>
void JoinTerv::SorokCsoportonkent(F f) {
    if (!csoportVegek) CsoportSzovegetEpit();
    PartneresSorok<false>([&](int sorA, int csoport, bool) {
        const int elso = csoportElso[csoport];
        const std::size_t kezdet = elso == 0 ? 0 : csoportVegek[elso - 1];
        f(sorA, csoportSzoveg.data(), csoportVegek.get() + elso, kezdet, csoportDarab[csoport]);
    });
}

#endif  // NATJOIN_RELATION_JOIN_TERV_H_
