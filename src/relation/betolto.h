#ifndef NATJOIN_RELATION_BETOLTO_H_
#define NATJOIN_RELATION_BETOLTO_H_

#include <cstddef>
#include <string>

#include "containers/lista.h"
#include "relation/szoveg_olvaso.h"
#include "table/tabla.h"

// Reads the bytes of an input file as text: first its join header, then its
// table blocks, each turned into one table text (the header line, the data
// lines with their spaces outside quotes dropped, a space for every line
// feed, then " | ").
class Betolto {
  public:
    // REQUIRES: the bytes outlive the loader.
    Betolto(const char* adat, std::size_t hossz) : olvaso(adat, hossz) {}
    // Reads from a source piece by piece (see SzovegOlvaso); `meret` is its
    // size when known, 0 otherwise.
    Betolto(DarabForras tolto, void* forras, std::size_t meret) : olvaso(tolto, forras, meret) {}

    // Appends the names between the join header's parentheses to `nevek`.
    // False when the input ends before the "(" or before the ")".
    // REQUIRES: called once, before KovetkezoTabla.
    bool FejlecetOlvas(Lista<std::string>& nevek);
    // Puts the text of the next block into `szoveg`; false when none is left.
    bool KovetkezoTabla(std::string& szoveg);
    // Fills `tabla` (fresh from Tabla()) as TablatKeszit would from the next
    // block's text; false when no block is left. Where the block's header
    // is on its first line, the values go into the table as they are read,
    // without the text.
    bool KovetkezoTabla(Tabla& tabla);

    // For error reports: from now on each KovetkezoTabla empties `sorvegek`
    // and puts into it, for every line feed of the block, the length of the
    // text before the space that stands for it. BlokkKezdete is then the
    // byte offset in the input where the last block began.
    void SorokatKovet(Lista<std::size_t>* vegek) { sorvegek = vegek; }
    std::size_t BlokkKezdete() const { return blokkKezdete; }

  private:
    // The room a block's text starts with, and keeps free as it grows.
    static constexpr std::size_t kTartalek = std::size_t(1) << 16;
    void Bovit(std::string& szoveg) const;
    // Where a block begins: sets up the line tracking; false at the end.
    bool BlokkotKezd();
    // The block's first line into `szoveg`, its line feed as a space.
    void FejlecSor(std::string& szoveg);
    // The rest of the block's text, appended to `szoveg`.
    void AdatSorok(std::string& szoveg);

    Lista<std::size_t>* sorvegek = nullptr;
    std::string fejlec;  // a block's first line, while it is read
    std::size_t blokkKezdete = 0;
    SzovegOlvaso olvaso;
    int c = SzovegOlvaso::VEGE;  // the current character
};

#endif  // NATJOIN_RELATION_BETOLTO_H_
