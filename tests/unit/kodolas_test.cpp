// An input saved as UTF-16 is told by its first bytes: a UTF-16 byte order
// mark, or a first line with a NUL in every other byte.
#include "relation/betoltes/kodolas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(KodolasTest, TellsUtf16ByItsFirstBytes) {
    struct Eset {
        const char* mi;
        std::string eleje;
        int vart;
    };
    const std::vector<Eset> esetek = {
        {"UTF-16LE with its mark", std::string("\xFF\xFEj\0o\0i\0n\0", 10), 1},
        {"UTF-16BE with its mark", std::string("\xFE\xFF\0j\0o\0i\0n", 10), 1},
        {"UTF-16LE without a mark", std::string("j\0o\0i\0n\0(\0A\0)\0\r\0\n\0\r\0", 20), 2},
        {"UTF-16BE without a mark", std::string("\0j\0o\0i\0n\0(\0A\0)\0\r\0\n", 19), 2},
        {"UTF-8 with its mark", "\xEF\xBB\xBFjoin(A, B)\n", 0},
        {"ASCII", "join(A, B)\n", 0},
        {"a NUL or two in a first line of ASCII", std::string("join(A\0, B)\0\n", 13), 0},
        {"a first line too short to tell", std::string("j\0\n", 3), 0},
        {"NUL bytes after the first line", std::string("join(A)\nx\0y\0z\0", 14), 0},
        {"nothing", "", 0},
    };
    for (const Eset& e : esetek) EXPECT_EQ(Utf16Jele(e.eleje), e.vart) << e.mi;
}
