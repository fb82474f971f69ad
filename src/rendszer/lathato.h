#ifndef NATJOIN_RENDSZER_LATHATO_H_
#define NATJOIN_RENDSZER_LATHATO_H_

#include <string>

// How a line of standard error shows what a terminal would not show, or
// would show as something else: the ASCII control characters and DEL,
// bytes that are not UTF-8, and the characters that do not show as
// themselves (a byte order mark, a no-break space and the other spaces that
// look like a space, zero-width characters, direction marks, C1 controls).
// Such a byte is written as an escape: \t, \r, \n, or \xHH ("\xEF\xBB\xBF"
// for a byte order mark). Every other character, UTF-8 included, is shown
// as it is.

// `sor` with each such byte escaped and, at its end, once each, what the
// escaped characters are: "; \xEF\xBB\xBF is a byte order mark (U+FEFF),
// \xE9 is not UTF-8" (not the control characters, whose escapes say it; not
// what the line names already).
std::string LathatoSor(const std::string& sor);

// `szoveg` without the bytes and characters that LathatoSor escapes.
std::string LathatatlanNelkul(const std::string& szoveg);

// What `szoveg` holds of those, for a sentence, each kind once: "a byte
// order mark (U+FEFF)", "a no-break space (U+00A0) and the byte \xE9, which
// is not UTF-8"; "" where it holds none.
std::string LathatatlanokLeirasa(const std::string& szoveg);

#endif  // NATJOIN_RENDSZER_LATHATO_H_
