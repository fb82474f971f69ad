// Rows written into a temporary file (or held in memory in its place) and
// read back one by one: what a result too large to hold and a pass's parts
// go through.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <string_view>
#include <vector>

#include "table/kiirt_sorok.h"

namespace {

using Sor = std::vector<std::string>;

// A row's cells for KiirtSorok::Sor.
struct Cellak {
    const std::vector<std::string_view>& cellak;
    std::string_view Cella(int o) const { return cellak[std::size_t(o)]; }
};

// Writes `sorok` through buffers of `puffer` bytes and reads them back.
std::vector<Sor> OdaVissza(int oszlopok, const std::vector<Sor>& sorok, bool memoriaban,
                           std::size_t puffer) {
    KiirtSorok kiirt(oszlopok, puffer);
    EXPECT_TRUE(kiirt.Letrehoz(memoriaban));
    for (const Sor& sor : sorok) {
        const std::vector<std::string_view> nezet(sor.begin(), sor.end());
        EXPECT_TRUE(kiirt.Sor(Cellak{nezet}));
    }
    EXPECT_TRUE(kiirt.Lezar());
    EXPECT_EQ(kiirt.Sorok(), static_cast<std::int64_t>(sorok.size()));
    std::vector<Sor> vissza;
    KiirtSorok::Olvaso olvaso(kiirt, puffer);
    while (olvaso.Kovetkezo()) {
        Sor sor;
        for (int o = 0; o < oszlopok; ++o) sor.emplace_back(olvaso.Cellak().Cella(o));
        vissza.push_back(sor);
    }
    EXPECT_FALSE(olvaso.Hibas());
    return vissza;
}

}  // namespace

TEST(KiirtSorokTest, RowsComeBackAsTheyWereWritten) {
    const std::string hosszu(10000, 'x');  // longer than the buffers below
    struct Eset {
        const char* mi;
        int oszlopok;
        std::vector<Sor> sorok;
    };
    const std::vector<Eset> esetek = {
        {"no rows", 2, {}},
        {"rows of no cells", 0, {{}, {}, {}}},
        {"empty cells", 3, {{"", "", ""}, {"a", "", "c"}, {"", "b", ""}}},
        {"bytes of every kind", 2, {{std::string("\0\n\r", 3), "'x y'"}, {"\xff", ","}}},
        {"a row longer than the buffer", 2, {{"a", "b"}, {hosszu, "c"}, {"d", hosszu}}},
        {"a cell that fills the buffer", 1, {{std::string(4096 - 4, 'y')}, {"z"}}},
    };
    for (const Eset& e : esetek) {
        for (bool memoriaban : {false, true}) {
            SCOPED_TRACE(std::string(e.mi) + (memoriaban ? ", in memory" : ", in a file"));
            EXPECT_EQ(OdaVissza(e.oszlopok, e.sorok, memoriaban, 4096), e.sorok);
        }
    }
}

TEST(KiirtSorokTest, ARowOf4GiBOrMoreIsRefusedBeforeAByteIsWritten) {
    // The cells' sizes alone decide: their bytes are never read.
    static const char bajt = 'x';
    const std::size_t harom = std::size_t(3) << 30;
    const std::vector<std::string_view> cellak = {std::string_view(&bajt, harom),
                                                  std::string_view(&bajt, harom)};
    KiirtSorok kiirt(2);
    ASSERT_TRUE(kiirt.Letrehoz(true));
    EXPECT_FALSE(kiirt.Sor(Cellak{cellak}));
    EXPECT_EQ(kiirt.Fajl().Hibakod(), EFBIG);
    EXPECT_EQ(kiirt.Fajl().Meret(), 0u);
}
