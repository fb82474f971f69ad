#include "relation/kulcs_csoportok.h"

#include <chrono>
#include <cstdint>

KulcsCsoportok::KulcsCsoportok(int sorokSzama) {
    // At most two slots in three taken: short probe runs, a third of the
    // memory of a power of two at most half full.
    helyekSzama =
        16 + static_cast<std::size_t>(sorokSzama) + static_cast<std::size_t>(sorokSzama) / 2;
    helyek.Foglal(helyekSzama);
    const std::size_t sorok = sorokSzama > 0 ? sorokSzama : 1;
    kovetkezo.Foglal(sorok);
}

namespace {

std::uint64_t Kevert(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ULL;
    return x ^ (x >> 33);
}

}  // namespace

KulcsHasito::KulcsHasito() {
    // The seed: the clock and where this object lies (which address-space
    // randomisation moves from run to run).
    static std::uint64_t sorszam = 0;
    const std::uint64_t ido = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const std::uint64_t cim = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this));
    mag = Kevert(ido ^ Kevert(cim) ^ Kevert(++sorszam));
    mag2 = Kevert(mag ^ 0x2545F4914F6CDD1DULL);
}
