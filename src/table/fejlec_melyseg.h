#ifndef NATJOIN_TABLE_FEJLEC_MELYSEG_H_
#define NATJOIN_TABLE_FEJLEC_MELYSEG_H_

#include <string>

#include "table/nyelvtan.h"

// Whether a header line written from type texts, `name(a1 t1, a2 t2, ...)`,
// reads back as the same types. A header's parentheses nest (TipusMelysege,
// table/nyelvtan.h): every "(" and ")" of a type text but its first character
// moves the depth, the ")" that brings it to 0 closes the header. So the types read back iff
// the depth, 1 at the "(", never comes down to 0 inside a type, is 1 again
// after the last one, and the last type is not empty (the closing ")" would
// be read as its first character). Attribute names hold no space and play no
// part. Types are added one by one, so a result's header is told from its
// left table's and the types it adds.
class FejlecMelyseg {
  public:
    // Adds a type text at the end.
    void Tipus(const std::string& tipus) {
        int legkisebbBenne;
        const int utana = valtozas + TipusMelysege(tipus, &legkisebbBenne);
        if (valtozas + legkisebbBenne < legkisebb) legkisebb = valtozas + legkisebbBenne;
        valtozas = utana;
        utolsoUres = tipus.empty();
        vanTipus = true;
    }
    // True iff the types added read back as themselves.
    bool Visszaolvashato() const {
        return vanTipus && legkisebb >= 0 && valtozas == 0 && !utolsoUres;
    }

  private:
    int valtozas = 0;   // the depth after the types so far, from 0 at the "("
    int legkisebb = 0;  // the lowest depth inside a type so far
    bool utolsoUres = false;
    bool vanTipus = false;
};

#endif  // NATJOIN_TABLE_FEJLEC_MELYSEG_H_
