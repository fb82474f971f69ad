#ifndef NATJOIN_RELATION_JOIN_NYELOK_H_
#define NATJOIN_RELATION_JOIN_NYELOK_H_

#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "containers/bajt_tar.h"
#include "relation/join/menet_hiba.h"
#include "relation/join/menet_sema.h"
#include "rendszer/szalak.h"
#include "table/kiirt_sorok.h"
#include "table/par_nezet.h"
#include "table/tabla.h"
#include "table/tabla_ertekek.h"

// Where a join pass's result rows go (JoinMenet::Futtat). Every sink offers:
//   Darab                      a unit's rows so far, made from the sink;
//   Sor(darab, sorA, a, b, sorB)
//                              adds a row: A's row `sorA` with its cells `a`
//                              (Cella(o) for A's columns), B's kept cells `b`
//                              (Cella(k)) and B's row number `sorB` (-1 where
//                              B's rows are not held);
//   Meret(darab), Gyujtes()    the bytes a piece holds, and how many it may
//                              hold before it is handed on whether or not
//                              it is the unit's turn (then it waits for it);
//   Atad(darab)                hands the piece on, in the units' order, and
//                              empties it; what went wrong;
//   KOZVETLEN                  whether a row may be handed on at once, by
//   Nagy(darab, sorA, a, b, sorB), Kozvetlen(darab, sorA, a, b, sorB)
//                              where a row is too long to gather in a piece
//                              (these two only where KOZVETLEN), in its turn,
//                              the piece before it handed on already.
// Pieces are filled at once by several threads, each its own; Atad is
// called by one thread at a time.

// How many bytes of rows a unit of a writing sink may gather ahead of its
// turn, on each of the threads, within a budget of `keret` bytes: a
// thirty-second of it shared by the threads, 16 MiB at the most.
inline std::size_t GyujtesKerete(std::uint64_t keret) {
    const std::uint64_t resz = keret / 32 / std::uint64_t(SzalakSzama());
    const std::uint64_t legfeljebb = std::uint64_t(16) << 20;
    return std::size_t(resz < legfeljebb ? resz : legfeljebb);
}

// A pass's result kept for the next pass: in memory as the pairs of row
// numbers of its sources (ParNezet, where both are held) or as its own
// cells; once it passes its share of the budget, in a temporary file of
// rows instead, as far as it goes (the run ends where that file cannot be
// written: Atad says why).
class TaroloNyelo {
  public:
    enum class Mod { PAROK, CELLAK };
    // The result of `a` with `b` (`sema`), `mod` in memory while it takes at
    // most `keret` bytes. REQUIRES: for PAROK, both tables held, and rows
    // given with B's row numbers.
    TaroloNyelo(const Tabla& a, const Tabla& b, const MenetSema& sema, Mod mod,
                std::uint64_t keret);
    TaroloNyelo(const TaroloNyelo&) = delete;
    TaroloNyelo& operator=(const TaroloNyelo&) = delete;

    class Darab {
      public:
        Darab(TaroloNyelo& nyelo, int szal)
            : cellak(nyelo.helyek[std::size_t(szal)].cellak),
              parok(nyelo.helyek[std::size_t(szal)].parok) {}

      private:
        friend class TaroloNyelo;
        TablaErtekek& cellak;  // the rows' cells (CELLAK)
        BajtTar& parok;        // A's and B's row numbers (PAROK)
        int sorok = 0;
    };

    template <typename ACellak, typename BCellak>
    void Sor(Darab& d, int sorA, const ACellak& a, const BCellak& b, int sorB) {
        ++d.sorok;
        if (mod == Mod::PAROK) {
            const int par[2] = {sorA, sorB};
            d.parok.Hozzaad(reinterpret_cast<const char*>(par), sizeof par);
            return;
        }
        for (int o = 0; o < sema.OszlopokA(); ++o) d.cellak.Felvesz(a.Cella(o));
        for (int k = 0; k < sema.Marado(); ++k) d.cellak.Felvesz(b.Cella(k));
    }
    std::size_t Meret(const Darab& d) const { return d.cellak.BeirtBajtok() + d.parok.Hossz(); }
    std::size_t Gyujtes() const { return std::size_t(16) << 20; }
    MenetHiba Atad(Darab& d);
    // Every row is gathered: a stored result holds its cells anyway.
    static constexpr bool KOZVETLEN = false;

    // Builds the result into `eredmeny` (fresh from Tabla()), taking a's
    // names instead of copying them where `atadoA` is a (see
    // Tabla::EredmenySema); the file holding its rows, or nullptr where it is
    // held. REQUIRES: every piece handed on.
    std::unique_ptr<KiirtSorok> Kesz(Tabla& eredmeny, Tabla* atadoA);
    // What the result held in memory takes.
    std::uint64_t Foglalt() const { return foglalt; }

  private:
    // Moves the rows held so far into a temporary file.
    MenetHiba Fajlba();
    template <typename Cellak>
    bool Kiir(const Cellak& cellak) {
        if (kiirt->Sor(cellak)) return true;
        return false;
    }

    const Tabla& a;
    const Tabla& b;
    const MenetSema& sema;
    const Mod mod;
    const std::uint64_t keret;
    std::uint64_t foglalt = 0;
    std::int64_t sorok = 0;
    TablaErtekek cellak;                // CELLAK, while in memory
    BajtTar parok;                      // PAROK, while in memory
    std::unique_ptr<KiirtSorok> kiirt;  // once in a file
    // Each thread's room for its units' rows, reused unit after unit.
    struct Hely {
        TablaErtekek cellak;
        BajtTar parok;
    };
    std::unique_ptr<Hely[]> helyek;
};

// A pass's result as its table text, to be parsed: where the result's
// header would not read back as its names and types, the text decides what
// the rows are. Every row comes in, the ones that vanish too.
class SzovegNyelo {
  public:
    // The text begins with the result's header, `fejlec`.
    SzovegNyelo(const std::string& fejlec, const MenetSema& sema)
        : szoveg(fejlec + " "), sema(sema) {}

    class Darab {
      public:
        Darab(SzovegNyelo&, int) {}

      private:
        friend class SzovegNyelo;
        std::string szoveg;
    };
    template <typename ACellak, typename BCellak>
    void Sor(Darab& d, int, const ACellak& a, const BCellak& b, int) {
        for (int o = 0; o < sema.OszlopokA(); ++o) {
            if (o > 0) d.szoveg += ',';
            d.szoveg += a.Cella(o);
        }
        for (int k = 0; k < sema.Marado(); ++k) {
            d.szoveg += ',';
            d.szoveg += b.Cella(k);
        }
        d.szoveg += ' ';
    }
    std::size_t Meret(const Darab& d) const { return d.szoveg.size(); }
    std::size_t Gyujtes() const { return std::size_t(16) << 20; }
    MenetHiba Atad(Darab& d) {
        szoveg += d.szoveg;
        d.szoveg.clear();
        return MenetHiba{};
    }
    // Every row is gathered: the text holds its cells anyway.
    static constexpr bool KOZVETLEN = false;
    // The whole text, closed by its bar.
    std::string Szoveg() { return szoveg + " |"; }

  private:
    std::string szoveg;
    const MenetSema& sema;
};

#endif  // NATJOIN_RELATION_JOIN_NYELOK_H_
