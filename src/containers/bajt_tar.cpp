/*
 * Implements BajtTar's copying, moving, growth and shrinking on the block allocator. Every call to
 * BlokkotNovel, BlokkotZsugorit or BlokkotElenged passes the current kapacitas as the block's
 * size, so kapacitas must always equal the size the block was allocated with.
 */
#include "containers/bajt_tar.h"

#include <new>

#include "containers/blokk_memoria.h"

BajtTar::BajtTar(const BajtTar& masik) {
    if (masik.hossz == 0) return;
    adat = static_cast<char*>(BlokkotFoglal(masik.hossz));
    kapacitas = masik.hossz;
    std::memcpy(adat, masik.adat, masik.hossz);
    hossz = masik.hossz;
}

BajtTar& BajtTar::operator=(const BajtTar& masik) {
    if (this != &masik) *this = BajtTar(masik);
    return *this;
}

BajtTar& BajtTar::operator=(BajtTar&& masik) noexcept {
    if (this == &masik) return *this;
    Elenged();
    Atvesz(masik);
    return *this;
}

void BajtTar::Atvesz(BajtTar& masik) noexcept {
    adat = masik.adat;
    hossz = masik.hossz;
    kapacitas = masik.kapacitas;
    masik.adat = nullptr;
    masik.hossz = masik.kapacitas = 0;
}

void BajtTar::Elenged() noexcept {
    if (adat != nullptr) BlokkotElenged(adat, kapacitas);
    adat = nullptr;
    hossz = kapacitas = 0;
}

void BajtTar::Novel(std::size_t tobb) {
    constexpr std::size_t LEGTOBB = static_cast<std::size_t>(-1) / 2;
    if (tobb > LEGTOBB - hossz) throw std::bad_alloc();
    // Capacity doubles, but is at least the bytes needed and at least 256, and stays below
    // LEGTOBB. For example, with kapacitas 256, hossz 250 and tobb 10, uj becomes 512. The check
    // above throws before hossz + tobb could overflow.
    std::size_t uj = kapacitas < LEGTOBB / 2 ? 2 * kapacitas : LEGTOBB;
    if (uj < hossz + tobb) uj = hossz + tobb;
    if (uj < 256) uj = 256;
    adat =
        static_cast<char*>(adat == nullptr ? BlokkotFoglal(uj) : BlokkotNovel(adat, kapacitas, uj));
    kapacitas = uj;
}

void BajtTar::Zsugorit() {
    // The block is kept unless the slack is at least 4096 bytes or more than an eighth of the
    // bytes held. For example, with hossz 80000 and kapacitas 82000 the slack is 2000 and nothing
    // changes. If BlokkotZsugorit returns nullptr, the block stays as it was.
    if (kapacitas - hossz < 4096 && kapacitas - hossz <= hossz / 8) return;
    if (hossz == 0) {
        Elenged();
        return;
    }
    if (void* uj = BlokkotZsugorit(adat, kapacitas, hossz)) {
        adat = static_cast<char*>(uj);
        kapacitas = hossz;
    }
}
