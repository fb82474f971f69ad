#ifndef NATJOIN_RELATION_KULCS_CSOPORTOK_H_
#define NATJOIN_RELATION_KULCS_CSOPORTOK_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "containers/hasito.h"
#include "containers/nagy_tomb.h"
#include "containers/rovid_futam.h"

// Groups the rows of a table by their key: rows whose keys are equal form one
// group, which lists them in the order they were added. The groups keep no
// copy of a key: the caller hashes keys (Hasito) and tells, for a row
// already grouped, whether its key equals the one looked up, so collisions
// never merge groups. A key of at most 7 bytes may also be given whole
// (Rovid), and is then compared in the hash table alone. A group is known by
// its first row.
class KulcsCsoportok {
  public:
    static constexpr std::uint64_t NEM_ROVID = ~std::uint64_t(0);

    // Room for `sorokSzama` rows, numbered 0 to sorokSzama - 1.
    explicit KulcsCsoportok(int sorokSzama);
    // Empty again, with room for `sorokSzama` rows; the memory held is used
    // again where it is large enough.
    void Ujrakezd(int sorokSzama);
    KulcsCsoportok(const KulcsCsoportok&) = delete;
    KulcsCsoportok& operator=(const KulcsCsoportok&) = delete;

    // Adds row `sor` under its key's hash and short form; `egyenlo(masik)`
    // tells whether row `masik`'s key equals row `sor`'s.
    // REQUIRES: rows are added once each, from the last one down.
    template <typename Egyenlo>
    void Hozzaad(int sor, std::uint64_t hasito, std::uint64_t rovid, Egyenlo egyenlo);
    // The group (its first row) of the key with this hash and short form, or
    // -1 when no row has that key; `egyenlo(sor)` tells whether row `sor` has
    // that key. `egyetlen` tells whether the group has only that row.
    template <typename Egyenlo>
    int Csoport(std::uint64_t hasito, std::uint64_t rovid, Egyenlo egyenlo, bool& egyetlen) const;
    // Fetches the hash table's slot of `hasito` into the cache ahead of use.
    void Elohoz(std::uint64_t hasito) const {
#if defined(__GNUC__)
        __builtin_prefetch(&rekeszek[Kezdohely(hasito)]);
#else
        (void)hasito;
#endif
    }
    // Frees what only adding and looking up need; the groups stay readable.
    void KeresesVege() { rekeszek.Foglal(0); }
    // How many groups there are.
    int Csoportok() const { return csoportokSzama; }
    // The next row of `sor`'s group, or -1 after its last row.
    int KovetkezoSor(int sor) const { return kovetkezo[sor]; }

    // A key of at most 7 bytes packed with its length; NEM_ROVID for a longer one.
    // A key of 8 bytes whose last byte lies between 0x08 and 0x7F (eight
    // digits, say) is its bytes alone: that last byte, in the top byte, tells
    // it from the shorter keys, whose length stands there.
    static std::uint64_t Rovid(const char* adat, std::size_t hossz) {
        if (hossz == 8) {
            const unsigned char utolso = static_cast<unsigned char>(adat[7]);
            if (utolso < 0x08 || utolso > 0x7F) return NEM_ROVID;
            std::uint64_t szo;
            std::memcpy(&szo, adat, 8);
            return LittleEndian(szo);
        }
        if (hossz > 7) return NEM_ROVID;
        std::uint64_t rovid = std::uint64_t(hossz) << 56;
        for (std::size_t i = 0; i < hossz; ++i) {
            rovid |= std::uint64_t(static_cast<unsigned char>(adat[i])) << (8 * i);
        }
        return rovid;
    }

  private:
    // `szo` as its bytes read first to last, least significant first.
    static std::uint64_t LittleEndian(std::uint64_t szo) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__
        return __builtin_bswap64(szo);
#else
        return szo;
#endif
    }
    // The slot of the key: its group's slot or the empty one where it would go.
    template <typename Egyenlo>
    std::size_t Keres(std::uint64_t hasito, std::uint64_t rovid, Egyenlo& egyenlo) const;

    // A slot of the hash table: a group, a few bits of its key's hash and the
    // key's short form, so that a lookup of a short key touches nothing else.
    struct Rekesz {
        std::uint64_t rovid;
        std::uint32_t jel;
        // The group's first row + 1 (0 when the slot is empty), and TOBB
        // once the group has a second row.
        std::uint32_t csoport;
    };
    static constexpr std::uint32_t TOBB = std::uint32_t(1) << 31;
    static int Elso(std::uint32_t csoport) { return static_cast<int>(csoport & ~TOBB) - 1; }

    // The slot a key's search starts at: the hash's low 32 bits scaled to the
    // table's size (the high ones are the slot's mark).
    std::size_t Kezdohely(std::uint64_t hasito) const {
        return static_cast<std::size_t>(((hasito & 0xFFFFFFFFu) * rekeszekSzama) >> 32);
    }

    std::size_t rekeszekSzama;
    NagyTomb<Rekesz> rekeszek;
    NagyTomb<int> kovetkezo;  // next row in the same group
    int csoportokSzama = 0;
};

// Byte-for-byte equality; a short value is compared by a few loads that stay
// inside both values, without a call.
inline bool BajtraEgyenlo(std::string_view x, std::string_view y) {
    const std::size_t n = x.size();
    if (n != y.size()) return false;
    if (n > 16) return std::memcmp(x.data(), y.data(), n) == 0;
    return RovidEgyenlo(x.data(), y.data(), n);
}

// The key of a row: the hash of its common cells, and their short form
// where the key is a single cell of at most 7 bytes (else NEM_ROVID).
struct Kulcs {
    std::uint64_t hasito;
    std::uint64_t rovid;
};

// The key of the row `cellak` (anything with Cella(o)) on its columns
// kozos[0], ..., kozos[kozosek - 1].
template <typename Cellak>
Kulcs KulcsAdat(const Cellak& cellak, const int* kozos, int kozosek, const Hasito& hasito) {
    if (kozosek == 1) {
        // A short key is hashed from its short form: no other key equals it.
        const std::string_view cella = cellak.Cella(kozos[0]);
        const std::uint64_t rovid = KulcsCsoportok::Rovid(cella.data(), cella.size());
        if (rovid != KulcsCsoportok::NEM_ROVID) return {hasito.Rovid(rovid), rovid};
    }
    std::uint64_t h = hasito.Kezdet();
    for (int k = 0; k < kozosek; ++k) {
        const std::string_view cella = cellak.Cella(kozos[k]);
        h = hasito.Resz(h, cella.data(), cella.size());
    }
    return {Hasito::Vege(h), KulcsCsoportok::NEM_ROVID};
}

// True iff the two rows' keys are equal byte for byte.
template <typename Cellak1, typename Cellak2>
bool KulcsEgyenlo(const Cellak1& x, const int* kozosX, const Cellak2& y, const int* kozosY,
                  int kozosek) {
    for (int k = 0; k < kozosek; ++k) {
        if (!BajtraEgyenlo(x.Cella(kozosX[k]), y.Cella(kozosY[k]))) return false;
    }
    return true;
}

// ---- Implementation details follow ----

template <typename Egyenlo>
std::size_t KulcsCsoportok::Keres(std::uint64_t hasito, std::uint64_t rovid,
                                  Egyenlo& egyenlo) const {
    const std::uint32_t jel = static_cast<std::uint32_t>(hasito >> 32);
    std::size_t hely = Kezdohely(hasito);
    while (true) {
        const Rekesz& h = rekeszek[hely];
        if (h.csoport == 0) return hely;
        if (rovid != NEM_ROVID) {
            if (h.rovid == rovid) return hely;
        } else if (h.jel == jel && h.rovid == NEM_ROVID && egyenlo(Elso(h.csoport))) {
            return hely;
        }
        if (++hely == rekeszekSzama) hely = 0;
    }
}

template <typename Egyenlo>
void KulcsCsoportok::Hozzaad(int sor, std::uint64_t hasito, std::uint64_t rovid, Egyenlo egyenlo) {
    // Rows come last first: each goes before its group's rows so far, and
    // the group ends up in row order, known by its first row.
    Rekesz& h = rekeszek[Keres(hasito, rovid, egyenlo)];
    const std::uint32_t uj = static_cast<std::uint32_t>(sor) + 1;
    if (h.csoport != 0) {
        kovetkezo[sor] = Elso(h.csoport);
        h.csoport = uj | TOBB;
        return;
    }
    ++csoportokSzama;
    kovetkezo[sor] = -1;
    h = {rovid, static_cast<std::uint32_t>(hasito >> 32), uj};
}

template <typename Egyenlo>
int KulcsCsoportok::Csoport(std::uint64_t hasito, std::uint64_t rovid, Egyenlo egyenlo,
                            bool& egyetlen) const {
    const std::uint32_t csoport = rekeszek[Keres(hasito, rovid, egyenlo)].csoport;
    egyetlen = (csoport & TOBB) == 0;
    return Elso(csoport);
}

#endif  // NATJOIN_RELATION_KULCS_CSOPORTOK_H_
