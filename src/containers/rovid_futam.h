#ifndef NATJOIN_CONTAINERS_ROVID_FUTAM_H_
#define NATJOIN_CONTAINERS_ROVID_FUTAM_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

// Short runs of bytes copied and compared by a few loads that stay inside
// them (the first and the last word of the run, which overlap), without a
// call: for the cells of a row, most of which are a few bytes long.

namespace rovid_futam {

struct Szo16 {
    std::uint64_t a, b;
};

// The run's first and last `sizeof(Szo)` bytes. REQUIRES: sizeof(Szo) <= n.
template <typename Szo>
void Vegei(const char* p, std::size_t n, Szo& eleje, Szo& vege) {
    std::memcpy(&eleje, p, sizeof(Szo));
    std::memcpy(&vege, p + n - sizeof(Szo), sizeof(Szo));
}

template <typename Szo>
void Masol(char* cel, const char* forras, std::size_t n) {
    Szo eleje, vege;
    Vegei(forras, n, eleje, vege);
    std::memcpy(cel, &eleje, sizeof(Szo));
    std::memcpy(cel + n - sizeof(Szo), &vege, sizeof(Szo));
}

template <typename Szo>
bool Egyenlo(const char* p, const char* q, std::size_t n) {
    Szo p1, p2, q1, q2;
    Vegei(p, n, p1, p2);
    Vegei(q, n, q1, q2);
    return ((p1 ^ q1) | (p2 ^ q2)) == 0;
}

}  // namespace rovid_futam

// Copies `n` bytes. REQUIRES: n <= 32.
inline void RovidatMasol(char* cel, const char* forras, std::size_t n) {
    using namespace rovid_futam;
    if (n >= 16) {
        Masol<Szo16>(cel, forras, n);
    } else if (n >= 8) {
        Masol<std::uint64_t>(cel, forras, n);
    } else if (n >= 4) {
        Masol<std::uint32_t>(cel, forras, n);
    } else if (n > 0) {
        cel[0] = forras[0];
        cel[n / 2] = forras[n / 2];
        cel[n - 1] = forras[n - 1];
    }
}

// True iff the `n` bytes at `p` and at `q` are equal. REQUIRES: n <= 16.
inline bool RovidEgyenlo(const char* p, const char* q, std::size_t n) {
    using namespace rovid_futam;
    if (n >= 8) return Egyenlo<std::uint64_t>(p, q, n);
    if (n >= 4) return Egyenlo<std::uint32_t>(p, q, n);
    for (std::size_t i = 0; i < n; ++i) {
        if (p[i] != q[i]) return false;
    }
    return true;
}

#endif  // NATJOIN_CONTAINERS_ROVID_FUTAM_H_
