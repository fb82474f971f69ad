#ifndef NATJOIN_CONTAINERS_HASITO_H_
#define NATJOIN_CONTAINERS_HASITO_H_

#include <cstddef>
#include <cstdint>
#include <cstring>

// Hashes the byte strings that come from the input file: join keys, table
// names, attribute names. The seed is chosen afresh for every run, so that
// nobody can pick names or keys that collide in advance; nothing the program
// prints depends on it. Every index whose keys come from the file uses it.
class Hasito {
  public:
    // The run's hasher, seeded on first use.
    static const Hasito& Futase();

    // The hash of a key whose parts so far hashed to `h`, with `adat` added.
    std::uint64_t Resz(std::uint64_t h, const char* adat, std::size_t hossz) const {
        h ^= mag + hossz * SZORZO_1;
        while (hossz >= 8) {
            std::uint64_t szo;
            std::memcpy(&szo, adat, 8);
            h = Kever(h ^ szo);
            adat += 8;
            hossz -= 8;
        }
        std::uint64_t maradek = 0;
        if (hossz > 0) std::memcpy(&maradek, adat, hossz);
        return Kever(h ^ maradek ^ mag2);
    }
    // Where every key's parts start.
    std::uint64_t Kezdet() const { return mag; }
    // The final mix of a key's hash.
    static std::uint64_t Vege(std::uint64_t h) {
        h ^= h >> 32;
        h *= SZORZO_2;
        return h ^ (h >> 29);
    }
    // The hash of a key of one part.
    std::uint64_t Szoveg(const char* adat, std::size_t hossz) const {
        return Vege(Resz(Kezdet(), adat, hossz));
    }
    // The hash of a key given by a packed short form of at most 7 bytes and
    // its length (see KulcsCsoportok::Rovid); no key of another form equals it.
    std::uint64_t Rovid(std::uint64_t rovid) const { return Vege(Kever(rovid ^ mag) ^ mag2); }

  private:
    Hasito();
    static constexpr std::uint64_t SZORZO_1 = 0x9E3779B97F4A7C15ULL;
    static constexpr std::uint64_t SZORZO_2 = 0xD6E8FEB86659FD93ULL;
    static std::uint64_t Kever(std::uint64_t h) {
        h *= SZORZO_2;
        return h ^ (h >> 31) ^ (h >> 47);
    }
    std::uint64_t mag;
    std::uint64_t mag2;
};

#endif  // NATJOIN_CONTAINERS_HASITO_H_
