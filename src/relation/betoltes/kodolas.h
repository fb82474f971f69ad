#ifndef NATJOIN_RELATION_BETOLTES_KODOLAS_H_
#define NATJOIN_RELATION_BETOLTES_KODOLAS_H_

#include <string>

class BemenetBajtjai;

// What the input's first bytes tell of how it was saved, where that is
// likely not what the user meant: natjoin reads bytes, and a file saved as
// UTF-16 gives names and values with a NUL byte in every other place.

// Where the input looks like UTF-16, the text of a warning that says so and
// how to save it as UTF-8 (`nev`: the input's name, for the example); ""
// otherwise. It looks like UTF-16 where it starts with a UTF-16 byte order
// mark (FF FE or FE FF), or where its first line, of at least two
// characters, has a NUL in every other byte.
std::string Utf16Figyelmeztetes(const BemenetBajtjai& bemenet, const std::string& nev);

// The same test on the input's first bytes, `eleje` (its first line, or more).
// Tells which sign it saw: 1 the byte order mark, 2 the NUL bytes, 0 none.
int Utf16Jele(const std::string& eleje);

#endif  // NATJOIN_RELATION_BETOLTES_KODOLAS_H_
