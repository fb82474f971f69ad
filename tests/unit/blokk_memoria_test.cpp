// Large blocks of raw memory: grown and shrunk, they keep their bytes, and
// what happens to one never touches another (blocks of this size are often
// mapped right next to each other).
#include "containers/blokk_memoria.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t MIB = std::size_t(1) << 20;

// Every byte of `hely` up to `bajt` holds `minta`.
bool Teli(const void* hely, std::size_t bajt, unsigned char minta) {
    const unsigned char* p = static_cast<const unsigned char*>(hely);
    for (std::size_t i = 0; i < bajt; ++i) {
        if (p[i] != minta) return false;
    }
    return true;
}

TEST(BlokkMemoriaTest, ShrinkingKeepsItsBytesAndLeavesItsNeighboursAlone) {
    // New sizes on both sides of a page end, and down to the smallest large block.
    const std::size_t ujMeretek[] = {8 * MIB + 1, 8 * MIB, 5 * MIB + 4095, 4 * MIB};
    for (std::size_t uj : ujMeretek) {
        SCOPED_TRACE(uj);
        const std::size_t regi = 12 * MIB;
        void* elotte = BlokkotFoglal(regi);
        void* blokk = BlokkotFoglal(regi);
        void* utana = BlokkotFoglal(regi);
        std::memset(elotte, 0x11, regi);
        std::memset(blokk, 0x22, regi);
        std::memset(utana, 0x33, regi);

        void* kisebb = BlokkotZsugorit(blokk, regi, uj);
        ASSERT_NE(kisebb, nullptr);
        EXPECT_TRUE(Teli(kisebb, uj, 0x22));
        EXPECT_TRUE(Teli(elotte, regi, 0x11));
        EXPECT_TRUE(Teli(utana, regi, 0x33));

        // The shrunk block grows again and is released at its new size.
        void* nagyobb = BlokkotNovel(kisebb, uj, 2 * regi);
        EXPECT_TRUE(Teli(nagyobb, uj, 0x22));
        std::memset(nagyobb, 0x44, 2 * regi);
        EXPECT_TRUE(Teli(elotte, regi, 0x11));
        EXPECT_TRUE(Teli(utana, regi, 0x33));
        BlokkotElenged(nagyobb, 2 * regi);
        BlokkotElenged(elotte, regi);
        BlokkotElenged(utana, regi);
    }
}

TEST(BlokkMemoriaTest, SmallBlocksGrowAndShrinkByCopy) {
    void* blokk = BlokkotFoglal(1000);
    std::memset(blokk, 0x55, 1000);
    blokk = BlokkotNovel(blokk, 1000, 100000);
    EXPECT_TRUE(Teli(blokk, 1000, 0x55));
    std::memset(blokk, 0x66, 100000);
    void* kisebb = BlokkotZsugorit(blokk, 100000, 10);
    ASSERT_NE(kisebb, nullptr);
    EXPECT_TRUE(Teli(kisebb, 10, 0x66));
    BlokkotElenged(kisebb, 10);
}

}  // namespace
