#ifndef NATJOIN_CONTAINERS_SZOVEG_INDEX_H_
#define NATJOIN_CONTAINERS_SZOVEG_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <utility>

#include "containers/hasito.h"

// Finds a value by a string in constant time on average, hashed under the
// run's seed (Hasito). The index does not own its keys: it points at strings
// stored elsewhere, which must stay where they are while the index lives.
template <typename Ertek>
class SzovegIndex {
  public:
    SzovegIndex() = default;
    SzovegIndex(const SzovegIndex&) = delete;
    SzovegIndex& operator=(const SzovegIndex&) = delete;
    SzovegIndex(SzovegIndex&& masik) noexcept { *this = std::move(masik); }
    SzovegIndex& operator=(SzovegIndex&& masik) noexcept {
        if (this == &masik) return *this;
        rekeszek = std::move(masik.rekeszek);
        meret = masik.meret;
        darab = masik.darab;
        masik.meret = masik.darab = 0;
        return *this;
    }

    // The value filed under `kulcs`, or nullptr.
    const Ertek* Keres(const std::string& kulcs) const;
    // Files `ertek` under `*kulcs`, replacing the value of an equal key.
    void Betesz(const std::string* kulcs, Ertek ertek);
    void Urit() {
        rekeszek.reset();
        meret = darab = 0;
    }

  private:
    struct Rekesz {
        const std::string* kulcs;  // nullptr when the slot is empty
        std::uint64_t hasito;
        Ertek ertek;
    };
    std::size_t Hol(const std::string& kulcs, std::uint64_t hasito) const;
    void Novel();

    std::unique_ptr<Rekesz[]> rekeszek;
    std::size_t meret = 0;  // a power of two, or 0
    std::size_t darab = 0;
};

// ---- Implementation details follow ----

template <typename Ertek>
std::size_t SzovegIndex<Ertek>::Hol(const std::string& kulcs, std::uint64_t hasito) const {
    std::size_t rekesz = static_cast<std::size_t>(hasito) & (meret - 1);
    while (rekeszek[rekesz].kulcs != nullptr &&
           !(rekeszek[rekesz].hasito == hasito && *rekeszek[rekesz].kulcs == kulcs)) {
        rekesz = (rekesz + 1) & (meret - 1);
    }
    return rekesz;
}

template <typename Ertek>
const Ertek* SzovegIndex<Ertek>::Keres(const std::string& kulcs) const {
    if (meret == 0) return nullptr;
    const Rekesz& rekesz =
        rekeszek[Hol(kulcs, Hasito::Futase().Szoveg(kulcs.data(), kulcs.size()))];
    return rekesz.kulcs == nullptr ? nullptr : &rekesz.ertek;
}

template <typename Ertek>
void SzovegIndex<Ertek>::Betesz(const std::string* kulcs, Ertek ertek) {
    if (2 * (darab + 1) > meret) Novel();
    const std::uint64_t hasito = Hasito::Futase().Szoveg(kulcs->data(), kulcs->size());
    Rekesz& rekesz = rekeszek[Hol(*kulcs, hasito)];
    if (rekesz.kulcs == nullptr) ++darab;
    rekesz = Rekesz{kulcs, hasito, ertek};
}

template <typename Ertek>
void SzovegIndex<Ertek>::Novel() {
    const std::size_t ujMeret = meret == 0 ? 16 : 2 * meret;
    std::unique_ptr<Rekesz[]> regi(new Rekesz[ujMeret]());
    regi.swap(rekeszek);
    const std::size_t regiMeret = meret;
    meret = ujMeret;
    for (std::size_t i = 0; i < regiMeret; ++i) {
        if (regi[i].kulcs != nullptr) rekeszek[Hol(*regi[i].kulcs, regi[i].hasito)] = regi[i];
    }
}

#endif  // NATJOIN_CONTAINERS_SZOVEG_INDEX_H_
