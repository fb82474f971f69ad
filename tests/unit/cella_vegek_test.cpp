// Where a table's values end: 4-byte ends, and 8-byte ones once the values
// pass 4 GiB (the ends alone tell it: no value bytes are needed).
#include "table/cella_vegek.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Ends pushed past UINT32_MAX must come back exact, every end must then take 8 bytes, and a copy
// must keep and extend its own ends without touching the source.
TEST(CellaVegekTest, EndsPast4GiBSwitchToEightBytes) {
    if (sizeof(std::size_t) < 8) GTEST_SKIP() << "a 32-bit size cannot pass 4 GiB";
    CellaVegek vegek;
    // Foglal(0) gives the first end, 0, so five pushes make six ends and five values.
    vegek.Foglal(0);
    std::vector<std::uint64_t> vart = {0};
    for (std::uint64_t veg :
         {std::uint64_t(7), std::uint64_t(UINT32_MAX) - 1, std::uint64_t(UINT32_MAX),
          std::uint64_t(UINT32_MAX) + 1, (std::uint64_t(1) << 40) + 3}) {
        vegek.Betesz(static_cast<std::size_t>(veg));
        vart.push_back(veg);
    }
    EXPECT_EQ(vegek.Ertekek(), vart.size() - 1);
    for (std::size_t k = 0; k < vart.size(); ++k) EXPECT_EQ(vegek[k], vart[k]) << k;
    EXPECT_EQ(vegek.Bajtok() % 8, 0u);
    // With six ends at 8 bytes each, the store needs at least 48 bytes.
    EXPECT_GE(vegek.Bajtok(), vart.size() * 8) << "every end takes 8 bytes now";

    CellaVegek masolat(vegek);
    for (std::size_t k = 0; k < vart.size(); ++k) EXPECT_EQ(masolat[k], vart[k]) << k;
    masolat.Betesz(static_cast<std::size_t>((std::uint64_t(1) << 40) + 10));
    EXPECT_EQ(masolat[vart.size()], (std::uint64_t(1) << 40) + 10);
    EXPECT_EQ(vegek.Ertekek(), vart.size() - 1) << "the copy is its own";
}

TEST(CellaVegekTest, SmallEndsStayFourBytes) {
    CellaVegek vegek;
    vegek.Foglal(0);
    for (std::size_t k = 1; k <= 1000; ++k) vegek.Betesz(k * 3);
    EXPECT_EQ(vegek.Ertekek(), 1000u);
    EXPECT_EQ(vegek[0], 0u);
    EXPECT_EQ(vegek[1000], 3000u);
    // 1001 ends of 4 bytes stay below the 8008 bytes that eight-byte ends would need.
    EXPECT_LT(vegek.Bajtok(), 1001u * 8) << "4-byte ends";
}

}  // namespace
