#ifndef NATJOIN_RELATION_BETOLTES_BEMENET_SORAI_H_
#define NATJOIN_RELATION_BETOLTES_BEMENET_SORAI_H_

#include "relation/join/sor_ujraolvaso.h"

class BemenetBajtjai;

// The rows of an input table too large to hold, read again from the input's
// copy: its block from where it began (Tabla::BlokkHelye), through the same
// grammar as when it was loaded (Betolto).
class BemenetSorai final : public SorUjraolvaso {
  public:
    // REQUIRES: `bemenet` outlives this.
    explicit BemenetSorai(const BemenetBajtjai& bemenet) : bemenet(bemenet) {}
    BemenetSorai(const BemenetSorai&) = delete;
    BemenetSorai& operator=(const BemenetSorai&) = delete;

    // BEMENET_OLVASAS where the copy could not be read back.
    MenetHiba TablatBejar(const Tabla& tabla, Sorra f, void* adat) const override;

  private:
    const BemenetBajtjai& bemenet;
};

#endif  // NATJOIN_RELATION_BETOLTES_BEMENET_SORAI_H_
