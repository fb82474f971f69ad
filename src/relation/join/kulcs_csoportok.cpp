#include "relation/join/kulcs_csoportok.h"

#include <cstdint>

KulcsCsoportok::KulcsCsoportok(int sorokSzama) { Ujrakezd(sorokSzama); }

void KulcsCsoportok::Ujrakezd(int sorokSzama) {
    // At most two slots in three taken: short probe runs, a third of the
    // memory of a power of two at most half full.
    rekeszekSzama =
        16 + static_cast<std::size_t>(sorokSzama) + static_cast<std::size_t>(sorokSzama) / 2;
    if (rekeszek.Darab() >= rekeszekSzama) {
        rekeszek.Nullaz(rekeszekSzama);
    } else {
        rekeszek.Foglal(rekeszekSzama);
    }
    const std::size_t sorok = sorokSzama > 0 ? sorokSzama : 1;
    if (kovetkezo.Darab() < sorok) kovetkezo.Foglal(sorok);
    csoportokSzama = 0;
}
