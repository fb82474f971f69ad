// What a line of standard error shows of bytes that a terminal would not
// show, or would show as something else: their escapes, and once what they are.
#include "rendszer/lathato.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Each case pairs a line with exactly what LathatoSor returns for it. Tabs, carriage returns,
// newlines, other control bytes and DEL come back as bare escapes with no note. A named character,
// a code point such as U+2009 or U+0085, or the first byte that breaks UTF-8 adds a note after ";
// ". Each kind is noted once, in order of first appearance.
TEST(LathatoTest, EscapesWhatDoesNotShowAndNamesItOnce) {
    struct Eset {
        const char* mi;
        std::string sor;
        std::string vart;
    };
    // A hex escape takes in every hex digit after it, so "e" is added as its own string and "Emp",
    // "A" and "b" start new literals. The explicit lengths 10 and 4 keep the NUL bytes, where a
    // plain literal would end.
    const std::vector<Eset> esetek = {
        {"ASCII", "no table is named \"A\"", "no table is named \"A\""},
        {"UTF-8 that shows", "\"K\xC3\xB6rte\" \xF0\x9F\x8D\x90",
         "\"K\xC3\xB6rte\" \xF0\x9F\x8D\x90"},
        {"control characters and DEL, unnamed", std::string("a\tb\rc\nd\x01\x1B\x7F", 10) + "e",
         "a\\tb\\rc\\nd\\x01\\x1B\\x7Fe"},
        {"a NUL", std::string("\0E\0m", 4), "\\x00E\\x00m"},
        {"a byte order mark",
         "\"\xEF\xBB\xBF"
         "Emp\"",
         "\"\\xEF\\xBB\\xBFEmp\"; \\xEF\\xBB\\xBF is a byte order mark (U+FEFF)"},
        {"the same kind twice, named once",
         "\"\xEF\xBB\xBF"
         "A\", \"\xEF\xBB\xBF"
         "B\"",
         "\"\\xEF\\xBB\\xBFA\", \"\\xEF\\xBB\\xBFB\"; \\xEF\\xBB\\xBF is a byte order mark "
         "(U+FEFF)"},
        {"two kinds, in order", "\xC2\xA0x\xE2\x80\x8By",
         "\\xC2\\xA0x\\xE2\\x80\\x8By; \\xC2\\xA0 is a no-break space (U+00A0), \\xE2\\x80\\x8B is "
         "a zero-width space (U+200B)"},
        {"a character without a common name",
         "a\xE2\x80\x89"
         "b",
         "a\\xE2\\x80\\x89b; \\xE2\\x80\\x89 is U+2009"},
        {"a C1 control", "\xC2\x85", "\\xC2\\x85; \\xC2\\x85 is U+0085"},
        {"a Latin-1 byte", "caf\xE9", "caf\\xE9; \\xE9 is not UTF-8"},
        {"a character cut short, then more bytes that are not UTF-8", "\xE2\x80 \xFF",
         "\\xE2\\x80 \\xFF; \\xE2 is not UTF-8"},
        {"an overlong form and a surrogate are not UTF-8", "\xC0\xAF\xED\xA0\x80",
         "\\xC0\\xAF\\xED\\xA0\\x80; \\xC0 is not UTF-8"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "\\xF4\\x90\\x80\\x80; \\xF4 is not UTF-8"},
        {"a line that names it already",
         "\"\xEF\xBB\xBFS\": they differ only by a byte order mark (U+FEFF)",
         "\"\\xEF\\xBB\\xBFS\": they differ only by a byte order mark (U+FEFF)"},
    };
    for (const Eset& e : esetek) {
        EXPECT_EQ(LathatoSor(e.sor), e.vart) << e.mi;
        // What it writes is plain ASCII, and reads the same a second time.
        EXPECT_EQ(LathatoSor(LathatoSor(e.sor)), LathatoSor(e.sor)) << e.mi;
    }
}

// LathatatlanNelkul drops the byte order mark, the no-break space, the Latin-1 byte and the tab
// alike, and keeps UTF-8 that shows, such as \xC3\xB6. LathatatlanokLeirasa is empty when nothing
// is hidden, and it names a repeated kind once.
TEST(LathatoTest, TellsWhatANameHoldsThatDoesNotShow) {
    EXPECT_EQ(LathatatlanNelkul("\xEF\xBB\xBF"
                                "Emp\xC2\xA0l\xE9"
                                "oyee\t"),
              "Employee");
    EXPECT_EQ(LathatatlanNelkul("K\xC3\xB6rte"), "K\xC3\xB6rte");
    EXPECT_EQ(LathatatlanokLeirasa("Emp"), "");
    EXPECT_EQ(LathatatlanokLeirasa("\xEF\xBB\xBF"
                                   "Emp\xEF\xBB\xBF"),
              "a byte order mark (U+FEFF)");
    EXPECT_EQ(LathatatlanokLeirasa("a\xC2\xA0"
                                   "b\xE9"),
              "a no-break space (U+00A0) and the byte \\xE9, which is not UTF-8");
    // With three hidden kinds, the first two are named and the rest becomes "and more", so the
    // zero-width space goes unnamed.
    EXPECT_EQ(LathatatlanokLeirasa(std::string("\x01\xE2\x80\x89\xE2\x80\x8B", 7)),
              "the control character \\x01, the character U+2009 and more");
}
