#ifndef NATJOIN_TABLE_CELLA_VEGEK_H_
#define NATJOIN_TABLE_CELLA_VEGEK_H_

#include <cstddef>
#include <cstdint>

// Where the values of a table end in its value bytes: entry 0 is 0, and value
// k (in the order the values were filed) spans entries k to k + 1. Entries are
// 4 bytes while the value bytes stay under 4 GiB, 8 bytes after that.
// Fetches the cache line at `hely` ahead of use, where the compiler can.
inline void CimetElohoz(const void* hely) {
#if defined(__GNUC__)
    __builtin_prefetch(hely);
#else
    (void)hely;
#endif
}

class CellaVegek {
  public:
    CellaVegek() = default;
    CellaVegek(const CellaVegek& masik);
    CellaVegek(CellaVegek&& masik) noexcept { Atvesz(masik); }
    CellaVegek& operator=(const CellaVegek& masik);
    CellaVegek& operator=(CellaVegek&& masik) noexcept;
    ~CellaVegek() { Elenged(); }

    // How many values are stored.
    std::size_t Ertekek() const { return darab == 0 ? 0 : darab - 1; }
    // The end of value `k - 1`, the start of value `k` (0 for k = 0).
    // REQUIRES: k <= Ertekek().
    std::size_t operator[](std::size_t k) const {
        return szeles != nullptr ? static_cast<std::size_t>(szeles[k]) : szuk[k];
    }
    // Counts one more value, ending at `veg`. REQUIRES: veg >= the last end.
    // Throws std::bad_alloc when no memory is left; the ends are then unchanged.
    void Betesz(std::size_t veg) {
        if (darab == kapacitas || (szeles == nullptr && veg > UINT32_MAX)) Novel(veg);
        if (szeles != nullptr) {
            szeles[darab++] = veg;
        } else {
            szuk[darab++] = static_cast<std::uint32_t>(veg);
        }
    }
    // Appends the ends of `darab` values of `forras` from its value `elso`
    // on, as values that follow the ones held here, their bytes in the same
    // order after the bytes so far.
    void Hozzafuz(const CellaVegek& forras, std::size_t elso, std::size_t darab);
    // Fetches entry `k` into the cache ahead of use.
    void Elohoz(std::size_t k) const {
        CimetElohoz(szeles != nullptr ? static_cast<const void*>(szeles + k)
                                      : static_cast<const void*>(szuk + k));
    }
    // Drops every value, keeping the room.
    void Urit() {
        if (darab > 0) darab = 1;
    }
    // Makes room for `tobb` more values at once.
    void Foglal(std::size_t tobb);
    // The bytes these ends take.
    std::size_t Bajtok() const { return kapacitas * Szelesseg(); }
    // What one more entry costs on this platform, at least.
    static constexpr std::size_t BEJEGYZES = sizeof(std::uint32_t);

  private:
    std::size_t Szelesseg() const {
        return szeles != nullptr ? sizeof(std::uint64_t) : sizeof(std::uint32_t);
    }
    void Novel(std::size_t veg);
    void Atmeretez(std::size_t ujKapacitas, bool ujSzeles);
    void Elenged() noexcept;
    void Atvesz(CellaVegek& masik) noexcept;

    std::uint32_t* szuk = nullptr;
    std::uint64_t* szeles = nullptr;  // once an end passed 4 GiB
    std::size_t darab = 0;            // entries held (values + 1, or 0 when none)
    std::size_t kapacitas = 0;
};

#endif  // NATJOIN_TABLE_CELLA_VEGEK_H_
