#ifndef NATJOIN_CONTAINERS_NAGY_TOMB_H_
#define NATJOIN_CONTAINERS_NAGY_TOMB_H_

#include <cstddef>
#include <cstring>
#include <new>
#include <type_traits>

#include "containers/blokk_memoria.h"

// A fixed-size working array of plain values, all bytes zero at the start.
// Large ones are mapped on their own (huge pages where the system offers
// them), which fresh zero pages make cheap to set up and to reach at random.
template <typename T>
class NagyTomb {
    static_assert(std::is_trivially_copyable<T>::value, "plain values only");

  public:
    NagyTomb() = default;
    // Throws std::bad_alloc when no memory is left.
    explicit NagyTomb(std::size_t darab) { Foglal(darab); }
    NagyTomb(const NagyTomb&) = delete;
    NagyTomb& operator=(const NagyTomb&) = delete;
    ~NagyTomb() { Elenged(); }

    // Replaces the contents by `darab` zeroed values.
    void Foglal(std::size_t darab) {
        Elenged();
        if (darab > static_cast<std::size_t>(-1) / sizeof(T)) throw std::bad_alloc();
        const std::size_t bajt = (darab == 0 ? 1 : darab) * sizeof(T);
        void* hely = BlokkotFoglal(bajt);
        if (!BlokkNullazott(bajt)) std::memset(hely, 0, bajt);
        adat = static_cast<T*>(hely);
        meret = bajt;
    }
    // Takes `masik`'s values (and room) in place of its own; `masik` is left empty.
    void Atvesz(NagyTomb& masik) noexcept {
        if (this == &masik) return;
        Elenged();
        adat = masik.adat;
        meret = masik.meret;
        masik.adat = nullptr;
        masik.meret = 0;
    }
    // How many values the array holds.
    std::size_t Darab() const { return meret / sizeof(T); }
    // Zeroes the first `darab` values. REQUIRES: darab <= Darab().
    void Nullaz(std::size_t darab) {
        if (darab > 0) std::memset(static_cast<void*>(adat), 0, darab * sizeof(T));
    }
    T& operator[](std::size_t i) { return adat[i]; }
    const T& operator[](std::size_t i) const { return adat[i]; }
    T* Adat() { return adat; }
    const T* Adat() const { return adat; }

  private:
    void Elenged() noexcept {
        if (adat != nullptr) BlokkotElenged(adat, meret);
        adat = nullptr;
        meret = 0;
    }
    T* adat = nullptr;
    std::size_t meret = 0;
};

#endif  // NATJOIN_CONTAINERS_NAGY_TOMB_H_
