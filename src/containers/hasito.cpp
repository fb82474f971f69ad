#include "containers/hasito.h"

#include <chrono>

namespace {

std::uint64_t Kevert(std::uint64_t x) {
    x ^= x >> 33;
    x *= 0xFF51AFD7ED558CCDULL;
    x ^= x >> 33;
    x *= 0xC4CEB9FE1A85EC53ULL;
    return x ^ (x >> 33);
}

}  // namespace

Hasito::Hasito() {
    // The seed: the clock and where this object lies (which address-space
    // randomisation moves from run to run).
    const std::uint64_t ido = static_cast<std::uint64_t>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count());
    const std::uint64_t cim = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(this));
    mag = Kevert(ido ^ Kevert(cim));
    mag2 = Kevert(mag ^ 0x2545F4914F6CDD1DULL);
}

const Hasito& Hasito::Futase() {
    static const Hasito hasito;
    return hasito;
}
