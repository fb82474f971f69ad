#ifndef NATJOIN_RELATION_BETOLTO_H_
#define NATJOIN_RELATION_BETOLTO_H_

#include <streambuf>
#include <string>

#include "containers/lista.h"
#include "relation/szoveg_olvaso.h"

// Reads an input file as text: first its join header, then its table blocks,
// each turned into one table text (the header line, the data lines with their
// spaces outside quotes dropped, a space for every line feed, then " | ").
class Betolto {
  public:
    // `meret`, when known, is the size of the source in bytes: the block texts
    // are then given room at once instead of growing step by step.
    explicit Betolto(std::streambuf* forras, std::size_t meret = 0)
        : olvaso(forras), meret(meret) {}

    // Appends the names between the join header's parentheses to `nevek`.
    // False when the input ends before the "(" or before the ")".
    // REQUIRES: called once, before KovetkezoTabla.
    bool FejlecetOlvas(Lista<std::string>& nevek);
    // Puts the text of the next block into `szoveg`; false when none is left.
    bool KovetkezoTabla(std::string& szoveg);

  private:
    SzovegOlvaso olvaso;
    std::size_t meret;
    int c = SzovegOlvaso::VEGE;  // the current character
};

#endif  // NATJOIN_RELATION_BETOLTO_H_
