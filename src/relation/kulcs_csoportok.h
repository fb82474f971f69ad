#ifndef NATJOIN_RELATION_KULCS_CSOPORTOK_H_
#define NATJOIN_RELATION_KULCS_CSOPORTOK_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// Groups the rows of a table by a key text: rows whose keys are equal byte for
// byte form one group, which lists them in the order they were added. Lookups
// hash the key and compare it exactly, so collisions never merge groups.
class KulcsCsoportok {
  public:
    // Room for `sorokSzama` rows, numbered 0 to sorokSzama - 1.
    explicit KulcsCsoportok(int sorokSzama);
    KulcsCsoportok(const KulcsCsoportok&) = delete;
    KulcsCsoportok& operator=(const KulcsCsoportok&) = delete;

    // Adds row `sor` under `kulcs`. REQUIRES: rows are added once each, ascending.
    void Hozzaad(int sor, const std::string& kulcs);
    // The first row of the group of `kulcs`, or -1 when no row has that key.
    int ElsoSor(const std::string& kulcs) const;
    // The next row of `sor`'s group, or -1 after its last row.
    int KovetkezoSor(int sor) const { return kovetkezo[sor]; }

  private:
    // The slot of `kulcs` in the hash table: its group's slot or an empty one.
    std::size_t Keres(const std::string& kulcs, std::uint64_t hasito, std::uint64_t rovid) const;

    // A slot of the hash table: a group, a few bits of its key's hash and,
    // for a key of at most 7 bytes, the key itself (its length in the last
    // byte), so that a lookup of a short key touches nothing else.
    struct Hely {
        std::uint64_t rovid;
        std::uint32_t jel;
        int csoport;  // -1 when the slot is empty
    };
    static constexpr std::uint64_t kNemRovid = ~std::uint64_t(0);
    static std::uint64_t Rovid(const std::string& kulcs);

    std::size_t maszk;
    std::unique_ptr<Hely[]> helyek;
    std::unique_ptr<int[]> elso;               // first row of each group
    std::unique_ptr<int[]> utolso;             // last row of each group
    std::unique_ptr<int[]> kovetkezo;          // next row in the same group
    std::unique_ptr<std::size_t[]> kulcsVege;  // end of each group's key in `kulcsok`
    std::string kulcsok;                       // the groups' keys, one after the other
    int csoportokSzama = 0;
};

#endif  // NATJOIN_RELATION_KULCS_CSOPORTOK_H_
