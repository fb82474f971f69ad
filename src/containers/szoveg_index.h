#ifndef NATJOIN_CONTAINERS_SZOVEG_INDEX_H_
#define NATJOIN_CONTAINERS_SZOVEG_INDEX_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

// A hash of a byte string (64-bit FNV-1a, its bits mixed once more).
inline std::uint64_t SzovegHasit(const char* adat, std::size_t hossz) {
    std::uint64_t h = 1469598103934665603ULL;
    for (std::size_t i = 0; i < hossz; ++i) {
        h ^= static_cast<unsigned char>(adat[i]);
        h *= 1099511628211ULL;
    }
    h ^= h >> 31;
    h *= 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 29);
}

// Finds a value by a string in constant time on average. The index does not
// own its keys: it points at strings stored elsewhere, which must stay where
// they are while the index lives.
template <typename Ertek>
class SzovegIndex {
  public:
    SzovegIndex() = default;
    SzovegIndex(const SzovegIndex&) = delete;
    SzovegIndex& operator=(const SzovegIndex&) = delete;

    // The value filed under `kulcs`, or nullptr.
    const Ertek* Keres(const std::string& kulcs) const;
    // Files `ertek` under `*kulcs`, replacing the value of an equal key.
    void Betesz(const std::string* kulcs, Ertek ertek);
    void Urit() {
        helyek.reset();
        meret = darab = 0;
    }

  private:
    struct Hely {
        const std::string* kulcs;  // nullptr when the slot is empty
        std::uint64_t hasito;
        Ertek ertek;
    };
    std::size_t Hol(const std::string& kulcs, std::uint64_t hasito) const;
    void Novel();

    std::unique_ptr<Hely[]> helyek;
    std::size_t meret = 0;  // a power of two, or 0
    std::size_t darab = 0;
};

// ---- Implementation details follow ----

template <typename Ertek>
std::size_t SzovegIndex<Ertek>::Hol(const std::string& kulcs, std::uint64_t hasito) const {
    std::size_t hely = static_cast<std::size_t>(hasito) & (meret - 1);
    while (helyek[hely].kulcs != nullptr &&
           !(helyek[hely].hasito == hasito && *helyek[hely].kulcs == kulcs)) {
        hely = (hely + 1) & (meret - 1);
    }
    return hely;
}

template <typename Ertek>
const Ertek* SzovegIndex<Ertek>::Keres(const std::string& kulcs) const {
    if (meret == 0) return nullptr;
    const Hely& hely = helyek[Hol(kulcs, SzovegHasit(kulcs.data(), kulcs.size()))];
    return hely.kulcs == nullptr ? nullptr : &hely.ertek;
}

template <typename Ertek>
void SzovegIndex<Ertek>::Betesz(const std::string* kulcs, Ertek ertek) {
    if (2 * (darab + 1) > meret) Novel();
    const std::uint64_t hasito = SzovegHasit(kulcs->data(), kulcs->size());
    Hely& hely = helyek[Hol(*kulcs, hasito)];
    if (hely.kulcs == nullptr) ++darab;
    hely = Hely{kulcs, hasito, ertek};
}

template <typename Ertek>
void SzovegIndex<Ertek>::Novel() {
    const std::size_t ujMeret = meret == 0 ? 16 : 2 * meret;
    std::unique_ptr<Hely[]> regi(new Hely[ujMeret]());
    regi.swap(helyek);
    const std::size_t regiMeret = meret;
    meret = ujMeret;
    for (std::size_t i = 0; i < regiMeret; ++i) {
        if (regi[i].kulcs != nullptr) helyek[Hol(*regi[i].kulcs, regi[i].hasito)] = regi[i];
    }
}

#endif  // NATJOIN_CONTAINERS_SZOVEG_INDEX_H_
