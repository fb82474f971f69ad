#ifndef NATJOIN_RELATION_HIBA_RESZLETEK_H_
#define NATJOIN_RELATION_HIBA_RESZLETEK_H_

#include <cstddef>
#include <string>

#include "containers/lista.h"
#include "table/tabla.h"

// The detail lines of the input's error messages: what is wrong and on which
// line of the input. They are only computed once a run has failed, by
// reading the input's bytes again; a normal run pays nothing for them.
class HibaReszletek {
  public:
    // REQUIRES: the bytes are the whole input file and outlive the object.
    HibaReszletek(const char* adat, std::size_t hossz) : adat(adat), hossz(hossz) {}

    // Why the join header could not be read: no "(" or no ")".
    std::string JoinFejlec() const;
    // Why table `tabla`, built from block `blokk` (from 0) of the input or
    // from a join when `blokk` is -1, is incomplete.
    std::string HianyosTabla(const Tabla& tabla, int blokk) const;
    // Which value of column `oszlop` lies in the other list than its type names.
    std::string RosszErtek(const Tabla& tabla, int blokk, int oszlop) const;

    // The 1-based line of the input on which byte `poz` stands.
    int Sor(std::size_t poz) const;

  private:
    // The text of block `blokk`, the byte where it starts and, for each
    // of its line feeds, where it stands in the text (see Betolto).
    bool Blokk(int blokk, std::string& szoveg, std::size_t& kezdet,
               Lista<std::size_t>& sorvegek) const;
    // The input line of position `poz` of a block's text.
    int SzovegSora(std::size_t blokkKezdet, const Lista<std::size_t>& sorvegek,
                   std::size_t poz) const;

    const char* adat;
    std::size_t hossz;
};

// `ertek` for a detail line: quoted, and cut short when long.
std::string Idezve(const std::string& ertek);

// The names of the tables in `tablak` for a detail line: "A, B, C", or the
// first few and how many more.
std::string TablaNevek(const Lista<Tabla>& tablak, int darab);

#endif  // NATJOIN_RELATION_HIBA_RESZLETEK_H_
