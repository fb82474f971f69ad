// The key groups of a join: exact key equality, and groups that stay apart
// and in order however the hashes collide.
#include "relation/join/kulcs_csoportok.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

TEST(KulcsCsoportokTest, KeysAreEqualOnlyByteForByte) {
    // Every length up to 40, against the same key with one byte changed.
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string kulcs;
        // Each key is made of lowercase letters, so XOR with 0x20 always changes the flipped byte
        // (for i = 1, 'h' becomes 'H').
        for (std::size_t i = 0; i < n; ++i) kulcs += static_cast<char>('a' + (i * 7) % 26);
        EXPECT_TRUE(BajtraEgyenlo(kulcs, std::string(kulcs))) << n;
        // The longer key starts with all of the shorter key's bytes, so only the differing length
        // can keep the two keys apart.
        EXPECT_FALSE(BajtraEgyenlo(kulcs, kulcs + "x")) << n;
        for (std::size_t hol = 0; hol < n; ++hol) {
            std::string mas = kulcs;
            mas[hol] = static_cast<char>(mas[hol] ^ 0x20);
            EXPECT_FALSE(BajtraEgyenlo(kulcs, mas)) << n << " at " << hol;
        }
    }
    // The keys differ only after an embedded NUL, so the comparison has to use the full length
    // rather than stop at the NUL.
    EXPECT_FALSE(BajtraEgyenlo(std::string_view("a\0b", 3), std::string_view("a\0c", 3)));
}

// Rows whose keys all hash alike: the groups are told apart by their keys,
// and each lists its rows in the order they were added.
TEST(KulcsCsoportokTest, CollidingHashesNeverMergeGroups) {
    // Row numbers are the vector's indices: "longer key one" is at rows 0, 2 and 5, "longer key
    // two" at rows 1 and 4, and "" at row 3.
    const std::vector<std::string> kulcsok = {"longer key one", "longer key two",
                                              "longer key one", "",
                                              "longer key two", "longer key one"};
    const int n = static_cast<int>(kulcsok.size());
    // Every row gets the same hash in each round, so the callbacks are the only thing that can
    // separate the groups; 0 and all-ones are the extreme hash values.
    for (const std::uint64_t hasito : {std::uint64_t(0), ~std::uint64_t(0), std::uint64_t(12345)}) {
        KulcsCsoportok csoportok(n);
        // Rows are added from the last to the first, and the walks below return each group's rows
        // in ascending order, for example 0, 2, 5.
        for (int sor = n - 1; sor >= 0; --sor) {
            // NEM_ROVID gives the row no short form, so the callback against an earlier row
            // `masik` decides whether the keys are equal.
            csoportok.Hozzaad(sor, hasito, KulcsCsoportok::NEM_ROVID,
                              [&](int masik) { return kulcsok[masik] == kulcsok[sor]; });
        }
        auto sorai = [&](const std::string& kulcs) {
            bool egyetlen = false;
            const int csoport = csoportok.Csoport(
                hasito, KulcsCsoportok::NEM_ROVID, [&](int sor) { return kulcsok[sor] == kulcs; },
                egyetlen);
            std::vector<int> sorok;
            // Csoport gives the group's first row or -1, and KovetkezoSor moves along the group
            // until it returns a negative number.
            for (int sor = csoport; sor >= 0; sor = csoportok.KovetkezoSor(sor))
                sorok.push_back(sor);
            if (csoport >= 0) {
                EXPECT_EQ(egyetlen, sorok.size() == 1) << kulcs;
            }
            return sorok;
        };
        EXPECT_EQ(sorai("longer key one"), (std::vector<int>{0, 2, 5}));
        EXPECT_EQ(sorai("longer key two"), (std::vector<int>{1, 4}));
        EXPECT_EQ(sorai(""), (std::vector<int>{3}));
        EXPECT_EQ(sorai("longer key three"), (std::vector<int>{}));
        // There are three distinct keys, so there are three groups, even though all six rows share
        // one hash.
        EXPECT_EQ(csoportok.Csoportok(), 3);
    }
}

// A short key is compared in the hash table by its short form alone.
TEST(KulcsCsoportokTest, ShortFormsTellKeysApart) {
    // Rovid takes an explicit length, so a trailing NUL byte still changes the short form.
    EXPECT_NE(KulcsCsoportok::Rovid("ab", 2), KulcsCsoportok::Rovid("ab\0", 3));
    EXPECT_NE(KulcsCsoportok::Rovid("", 0), KulcsCsoportok::Rovid("\0", 1));
    EXPECT_NE(KulcsCsoportok::Rovid("12345678", 8), KulcsCsoportok::NEM_ROVID);
    EXPECT_NE(KulcsCsoportok::Rovid("12345678", 8), KulcsCsoportok::Rovid("1234567", 7));
    // These 8-byte keys and the 9-byte key get no short form, so their equality has to come from
    // the callback.
    EXPECT_EQ(KulcsCsoportok::Rovid("1234567\x01", 8), KulcsCsoportok::NEM_ROVID);
    EXPECT_EQ(KulcsCsoportok::Rovid("1234567\xC3", 8), KulcsCsoportok::NEM_ROVID);
    EXPECT_EQ(KulcsCsoportok::Rovid("123456789", 9), KulcsCsoportok::NEM_ROVID);
    // Short forms are equal exactly when the keys are, whatever their bytes.
    std::mt19937 rng(3);
    for (int kor = 0; kor < 200000; ++kor) {
        char x[8], y[8];
        const std::size_t nx = rng() % 9, ny = rng() % 9;
        // Two bytes in three are '0' to '2', so equal keys and near misses come up often; y keeps
        // each byte of x with a chance of one half.
        for (char& c : x) c = static_cast<char>(rng() % 3 == 0 ? rng() % 256 : '0' + rng() % 3);
        for (std::size_t i = 0; i < 8; ++i)
            y[i] = rng() % 2 ? x[i] : static_cast<char>(rng() % 256);
        const std::uint64_t rx = KulcsCsoportok::Rovid(x, nx), ry = KulcsCsoportok::Rovid(y, ny);
        if (rx == KulcsCsoportok::NEM_ROVID || ry == KulcsCsoportok::NEM_ROVID) continue;
        // Only the first nx bytes are compared, and only when the lengths match.
        const bool egyenlo = nx == ny && std::memcmp(x, y, nx) == 0;
        ASSERT_EQ(rx == ry, egyenlo) << std::string(x, nx) << " / " << std::string(y, ny);
    }
    // Every row has hash 99 and a callback that is always false, so the short forms alone must
    // form the groups: rows 0 and 2 for "7", and row 1 for "70".
    KulcsCsoportok csoportok(3);
    const char* kulcsok[] = {"7", "70", "7"};
    for (int sor = 2; sor >= 0; --sor) {
        const std::uint64_t rovid = KulcsCsoportok::Rovid(kulcsok[sor], std::strlen(kulcsok[sor]));
        csoportok.Hozzaad(sor, 99, rovid, [](int) { return false; });
    }
    bool egyetlen = false;
    auto nem = [](int) { return false; };
    EXPECT_EQ(csoportok.Csoport(99, KulcsCsoportok::Rovid("7", 1), nem, egyetlen), 0);
    EXPECT_FALSE(egyetlen);
    EXPECT_EQ(csoportok.KovetkezoSor(0), 2);
    EXPECT_EQ(csoportok.Csoport(99, KulcsCsoportok::Rovid("70", 2), nem, egyetlen), 1);
    EXPECT_TRUE(egyetlen);
    // "700" was never added, so Csoport finds no group and returns -1.
    EXPECT_EQ(csoportok.Csoport(99, KulcsCsoportok::Rovid("700", 3), nem, egyetlen), -1);
}

}  // namespace
