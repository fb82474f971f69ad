// The run's own temporary files: the folder they go into, a creation that
// falls back to /tmp, and files on a file system held in memory, which
// count in the memory budget.
#include "rendszer/atmeneti_fajl.h"

#include <gtest/gtest.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "rendszer/memoria.h"

namespace fs = std::filesystem;

namespace {

// Sets TMPDIR (nullptr: unset) and the budget for a test, and puts back
// what was there: the folder chosen as the program would, the budget whole.
class AtmenetiKornyezet {
  public:
    AtmenetiKornyezet(const char* tmpdir, std::uint64_t keret) {
        const char* regi = std::getenv("TMPDIR");
        volt = regi != nullptr;
        if (volt) regiErtek = regi;
        if (tmpdir != nullptr) {
            setenv("TMPDIR", tmpdir, 1);
        } else {
            unsetenv("TMPDIR");
        }
        MemoriaKeretetBeallit(keret);
    }
    ~AtmenetiKornyezet() {
        if (volt) {
            setenv("TMPDIR", regiErtek.c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
        MemoriaKeretetBeallit(0);
        AtmenetiMappaBeallit("out.txt");
        KeretetMegoszt(false);
    }
    AtmenetiKornyezet(const AtmenetiKornyezet&) = delete;
    AtmenetiKornyezet& operator=(const AtmenetiKornyezet&) = delete;

  private:
    bool volt;
    std::string regiErtek;
};

bool Tmpfs(const char* mappa) {
    struct statfs adat;
    return statfs(mappa, &adat) == 0 && adat.f_type == 0x01021994;
}

}  // namespace

// The output's folder, gone by the time the first file is made: the file
// goes to /tmp instead, and no error of the first try is left to be
// reported later.
TEST(AtmenetiFajlTest, AFileMadeInTmpAfterAllCarriesNoError) {
    AtmenetiKornyezet kornyezet(nullptr, 0);
    const fs::path mappa =
        fs::temp_directory_path() / ("natjoin_atmeneti_" + std::to_string(getpid()));
    fs::create_directories(mappa);
    AtmenetiMappaBeallit((mappa / "out.txt").string());
    fs::remove_all(mappa);

    AtmenetiFajl fajl;
    ASSERT_TRUE(fajl.Letrehoz());
    EXPECT_EQ(fajl.Hibakod(), 0);
    ASSERT_TRUE(fajl.Ir("abc", 3) && fajl.Urit());
    char vissza[3];
    ASSERT_EQ(fajl.Olvas(0, vissza, 3), 3);
    EXPECT_EQ(std::string(vissza, 3), "abc");
}

// In a tmpfs the files take half the budget, the run the other half; what
// the files hold at once may not pass their half, and a file's bytes are
// given back when it is gone.
TEST(AtmenetiFajlTest, FilesHeldInMemoryShareTheBudget) {
    if (!Tmpfs("/dev/shm")) GTEST_SKIP() << "/dev/shm is no tmpfs here";
    constexpr std::uint64_t KERET = std::uint64_t(1) << 20;
    AtmenetiKornyezet kornyezet("/dev/shm", KERET);
    AtmenetiMappaBeallit("out.txt");
    ASSERT_TRUE(AtmenetiMappaMemoriaban());
    EXPECT_EQ(MemoriaKeret(), KERET / 2);
    EXPECT_EQ(AtmenetiMemoriaResz(), KERET / 2);
    EXPECT_EQ(TeljesMemoriaKeret(), KERET);

    const std::string negyed(KERET / 4, 'x');
    {
        AtmenetiFajl elso(1024), masodik(1024);
        ASSERT_TRUE(elso.Letrehoz() && masodik.Letrehoz());
        EXPECT_TRUE(elso.Ir(negyed.data(), negyed.size()) && elso.Urit());
        EXPECT_TRUE(masodik.Ir(negyed.data(), negyed.size()) && masodik.Urit());
        EXPECT_FALSE(AtmenetiMemoriaTele());
        // One byte more than their half.
        EXPECT_FALSE(masodik.Ir("y", 1) && masodik.Urit());
        EXPECT_EQ(masodik.Hibakod(), ENOSPC);
        EXPECT_TRUE(AtmenetiMemoriaTele());
    }
    AtmenetiFajl harmadik(1024);
    ASSERT_TRUE(harmadik.Letrehoz());
    EXPECT_TRUE(harmadik.Ir(negyed.data(), negyed.size()) && harmadik.Urit());
    EXPECT_TRUE(harmadik.Ir(negyed.data(), negyed.size()) && harmadik.Urit());
}

// A folder on a disk shares nothing: the budget is the run's alone.
TEST(AtmenetiFajlTest, FilesOnADiskShareNothing) {
    if (Tmpfs(".")) GTEST_SKIP() << "the current folder is a tmpfs here";
    AtmenetiKornyezet kornyezet(".", std::uint64_t(1) << 20);
    AtmenetiMappaBeallit("out.txt");
    EXPECT_FALSE(AtmenetiMappaMemoriaban());
    EXPECT_EQ(MemoriaKeret(), std::uint64_t(1) << 20);
    EXPECT_EQ(AtmenetiMemoriaResz(), 0u);
}
