#ifndef NATJOIN_TABLE_PAR_NEZET_H_
#define NATJOIN_TABLE_PAR_NEZET_H_

#include <cstddef>
#include <memory>
#include <string_view>

#include "containers/nagy_tomb.h"
#include "table/tabla_ertekek.h"

class ParNezet;

// What a view needs of a table whose rows it pairs (Tabla::ParOldala): its
// values, how many columns it has, and its own view where it holds pairs.
struct ParOldal {
    const TablaErtekek* ertekek;
    int oszlopok;
    const ParNezet* parok;  // nullptr: the table holds its own values
};

// The rows of a join's result held as the rows they pair: for each source
// table the row number of every result row, for each column its source and
// its column there. The cells stay in the sources, which hold their own
// values (a result of pairs passes its own sources on) and must outlive
// the view.
class ParNezet {
  public:
    // The view of `parok` pairs of rows of `a` and `b`, whose columns are a's,
    // then b's columns listed in `maradoB` (`marado` of them).
    // REQUIRES: a and b are complete tables; each holds its own values or pairs.
    ParNezet(const ParOldal& a, const ParOldal& b, const int* maradoB, int marado, int parok);
    ParNezet(const ParNezet&) = delete;
    ParNezet& operator=(const ParNezet&) = delete;

    // Files pair number `sor`: row `sorA` of a with row `sorB` of b.
    // REQUIRES: the same a and b; pairs filed in order, fewer than `parok`.
    void Par(const ParOldal& a, const ParOldal& b, int sorA, int sorB, int sor);

    // The cell of pair `sor` in column `oszlop`.
    std::string_view Ertek(int sor, int oszlop) const {
        const Forras& f = forrasok[oszlopForras[oszlop]];
        return f.ertekek->Ertek(std::size_t(f.sorok[std::size_t(sor)]) * std::size_t(f.oszlopok) +
                                std::size_t(forrasOszlop[oszlop]));
    }
    // How many tables a row stands for.
    int Forrasok() const { return forrasokSzama; }
    // The bytes `sorok` rows take.
    std::size_t Koltseg(int sorok) const { return SorKoltseg(forrasokSzama) * std::size_t(sorok); }
    // What one row standing for `forrasok` tables costs.
    static std::size_t SorKoltseg(int forrasok) { return std::size_t(forrasok) * sizeof(int); }

  private:
    // One table whose rows the pairs name.
    struct Forras {
        const TablaErtekek* ertekek;
        int oszlopok;
        NagyTomb<int> sorok;  // per result row
    };
    int forrasokSzama = 0;
    std::unique_ptr<Forras[]> forrasok;
    std::unique_ptr<int[]> oszlopForras;
    std::unique_ptr<int[]> forrasOszlop;
};

#endif  // NATJOIN_TABLE_PAR_NEZET_H_
