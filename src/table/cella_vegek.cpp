/*
 * Manages the growing array of value ends behind CellaVegek, held as 4-byte entries until an end
 * needs more and as 8-byte entries from then on. Betesz and Hozzafuz both go through Foglal or
 * Novel, which grow the room and may call Atmeretez. Atmeretez is the one place that allocates,
 * widens and rounds capacities. Only one of szuk and szeles is ever set, and darab is either 0 or
 * at least 1 with entry 0 equal to 0.
 */
#include "table/cella_vegek.h"

#include <cstring>
#include <new>
#include <type_traits>

#include "containers/blokk_memoria.h"

CellaVegek::CellaVegek(const CellaVegek& masik) {
    // An empty source leaves this copy with no block at all, just like a default-constructed one.
    if (masik.darab == 0) return;
    Atmeretez(masik.darab, masik.szeles != nullptr);
    std::memcpy(szeles != nullptr ? static_cast<void*>(szeles) : static_cast<void*>(szuk),
                masik.szeles != nullptr ? static_cast<const void*>(masik.szeles)
                                        : static_cast<const void*>(masik.szuk),
                masik.darab * masik.Szelesseg());
    darab = masik.darab;
}

CellaVegek& CellaVegek::operator=(const CellaVegek& masik) {
    // The copy is built first and then moved in, so a failed allocation throws before this object
    // has changed.
    if (this != &masik) *this = CellaVegek(masik);
    return *this;
}

CellaVegek& CellaVegek::operator=(CellaVegek&& masik) noexcept {
    if (this == &masik) return *this;
    // The old block is freed before the source's is taken; the source is left empty, with darab 0.
    Elenged();
    Atvesz(masik);
    return *this;
}

void CellaVegek::Atvesz(CellaVegek& masik) noexcept {
    szuk = masik.szuk;
    szeles = masik.szeles;
    darab = masik.darab;
    kapacitas = masik.kapacitas;
    masik.szuk = nullptr;
    masik.szeles = nullptr;
    masik.darab = masik.kapacitas = 0;
}

void CellaVegek::Elenged() noexcept {
    if (szuk != nullptr) BlokkotElenged(szuk, kapacitas * sizeof(std::uint32_t));
    if (szeles != nullptr) BlokkotElenged(szeles, kapacitas * sizeof(std::uint64_t));
    szuk = nullptr;
    szeles = nullptr;
    darab = kapacitas = 0;
}

void CellaVegek::Foglal(std::size_t tobb) {
    // Reserves entry 0 as well when nothing is held yet: darab 0 and tobb 16 give kell 17. The
    // next check catches a sum that wrapped around.
    const std::size_t kell = (darab == 0 ? 1 : darab) + tobb;
    if (kell < tobb) throw std::bad_alloc();
    if (kell > kapacitas) Atmeretez(kell, szeles != nullptr);
    if (darab == 0) {
        if (szeles != nullptr) {
            szeles[0] = 0;
        } else {
            szuk[0] = 0;
        }
        darab = 1;
    }
}

void CellaVegek::Novel(std::size_t veg) {
    if (darab == 0) {
        Foglal(16);
    } else if (darab == kapacitas) {
        // This guard keeps 2 * kapacitas * 8 bytes from overflowing size_t.
        if (kapacitas > static_cast<std::size_t>(-1) / 2 / sizeof(std::uint64_t))
            throw std::bad_alloc();
        Atmeretez(2 * kapacitas, szeles != nullptr);
    }
    // An end past UINT32_MAX widens the entries at the present capacity before Betesz stores it.
    if (szeles == nullptr && veg > UINT32_MAX) Atmeretez(kapacitas, true);
}

void CellaVegek::Atmeretez(std::size_t ujKapacitas, bool ujSzeles) {
    if (ujKapacitas > static_cast<std::size_t>(-1) / sizeof(std::uint64_t)) throw std::bad_alloc();
    // Past 64 KiB the ends take a block of at least 4 MiB, which is mapped
    // on its own and then grows without a copy; pages never written cost nothing.
    constexpr std::size_t KOZEPES = (std::size_t(64) << 10) / sizeof(std::uint32_t);
    constexpr std::size_t NAGY = (std::size_t(4) << 20) / sizeof(std::uint32_t);
    // Capacities between 16384 and 1048576 entries jump straight to 1048576; a request for 20000
    // entries gets 1048576.
    if (ujKapacitas > KOZEPES && ujKapacitas < NAGY) ujKapacitas = NAGY;
    if (!ujSzeles) {
        // Growing the narrow ends: the block grows (in place where it can).
        szuk = static_cast<std::uint32_t*>(
            szuk == nullptr ? BlokkotFoglal(ujKapacitas * sizeof(std::uint32_t))
                            : BlokkotNovel(szuk, kapacitas * sizeof(std::uint32_t),
                                           ujKapacitas * sizeof(std::uint32_t)));
        kapacitas = ujKapacitas;
        return;
    }
    // Widening or growing wide entries always takes a new block, copies darab entries into it and
    // frees the old block.
    std::uint64_t* uj =
        static_cast<std::uint64_t*>(BlokkotFoglal(ujKapacitas * sizeof(std::uint64_t)));
    if (szeles != nullptr) {
        std::memcpy(uj, szeles, darab * sizeof(std::uint64_t));
        BlokkotElenged(szeles, kapacitas * sizeof(std::uint64_t));
    } else if (szuk != nullptr) {
        for (std::size_t i = 0; i < darab; ++i) uj[i] = szuk[i];
        BlokkotElenged(szuk, kapacitas * sizeof(std::uint32_t));
        szuk = nullptr;
    }
    szeles = uj;
    kapacitas = ujKapacitas;
}

void CellaVegek::Hozzafuz(const CellaVegek& forras, std::size_t elso, std::size_t hany) {
    if (hany == 0) return;
    Foglal(hany);
    // Foglal has made sure that darab is at least 1, so the last entry is readable here.
    const std::size_t alap = (*this)[darab - 1];  // where the bytes so far end
    const std::size_t forrasAlap = forras[elso];
    // The width is settled before copying, since the narrow cast would otherwise cut off a large
    // end.
    if (szeles == nullptr && alap + (forras[elso + hany] - forrasAlap) > UINT32_MAX) {
        Atmeretez(kapacitas, true);
    }
    auto masol = [&](auto* cel, const auto* honnan) {
        using Veg = std::remove_reference_t<decltype(*cel)>;
        for (std::size_t i = 1; i <= hany; ++i) {
            // Each source end is shifted onto this table's bytes: if alap is 10, forras[elso] is
            // 100 and the next source end is 105, the appended end is 15.
            cel[darab++] = static_cast<Veg>(alap + (std::size_t(honnan[elso + i]) - forrasAlap));
        }
    };
    if (szeles != nullptr) {
        if (forras.szeles != nullptr) {
            masol(szeles, forras.szeles);
        } else {
            masol(szeles, forras.szuk);
        }
    } else if (forras.szeles != nullptr) {
        masol(szuk, forras.szeles);
    } else {
        masol(szuk, forras.szuk);
    }
}
