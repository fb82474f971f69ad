/*
 * Tells whether an input looks saved as UTF-16 and words a warning about it. Utf16Figyelmeztetes
 * gathers the input's first bytes from its copy and hands them to Utf16Jele, which looks for a
 * byte order mark, then for a NUL pattern in the first line.
 */
#include "relation/betoltes/kodolas.h"

#include "rendszer/bemenet_bajtjai.h"

namespace {

// How much of the first line is looked at.
constexpr std::size_t ELSO_SOR = 4096;

}  // namespace

int Utf16Jele(const std::string& eleje) {
    if (eleje.compare(0, 2, "\xFF\xFE") == 0 || eleje.compare(0, 2, "\xFE\xFF") == 0) return 1;
    // The first line's length without its line feed, or all of `eleje` when it holds none.
    const std::size_t hossz =
        eleje.find('\n') == std::string::npos ? eleje.size() : eleje.find('\n');
    // Lines under four bytes never count, so "a\n" gives no warning.
    if (hossz < 4) return 0;
    // A NUL at every even place (UTF-16BE) or at every odd one (UTF-16LE).
    for (std::size_t paritas = 0; paritas < 2; ++paritas) {
        bool mind = true;
        // For "a\0b\0", parity 1 finds NULs at places 1 and 3, so the result is 2.
        for (std::size_t i = paritas; i < hossz && mind; i += 2) mind = eleje[i] == '\0';
        if (mind) return 2;
    }
    return 0;
}

std::string Utf16Figyelmeztetes(const BemenetBajtjai& bemenet, const std::string& nev) {
    BemenetBajtjai::Olvaso olvaso(bemenet);
    std::string eleje;
    const char* darab;
    std::size_t hossz;
    // Stops once a line feed or 4096 bytes are in hand, or the copy ends.
    while (eleje.size() < ELSO_SOR && eleje.find('\n') == std::string::npos &&
           BemenetBajtjai::Olvaso::Darab(&olvaso, &darab, &hossz)) {
        eleje.append(darab, hossz < ELSO_SOR ? hossz : ELSO_SOR);
    }
    const int jel = Utf16Jele(eleje);
    if (jel == 0) return "";
    return std::string("the input looks like UTF-16 (") +
           (jel == 1 ? "it starts with a UTF-16 byte order mark"
                     : "its first line has a NUL byte in every other place") +
           "), but natjoin reads a file byte by byte, as UTF-8 or ASCII: every other byte of "
           "its names and values is a NUL, and they match nothing written in the join line; "
           "save the file as UTF-8 (in Notepad: File, Save as, Encoding: UTF-8; or iconv -f "
           "UTF-16 -t UTF-8 \"" +
           nev + "\" > utf8.txt) and run natjoin on that";
}
