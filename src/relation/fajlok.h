#ifndef NATJOIN_RELATION_FAJLOK_H_
#define NATJOIN_RELATION_FAJLOK_H_

#include <cstddef>
#include <fstream>
#include <string>

// File-system questions the run asks before it reads or writes.

// True iff both names denote one existing file (compared by file identity,
// so links and different spellings of one path count as the same).
bool UgyanazAFajl(const std::string& egyik, const std::string& masik);

// Opens `nev` for reading as raw bytes. False when it cannot be opened or
// names a folder.
bool OlvasasraNyit(std::ifstream& folyam, const std::string& nev);

// The size of a regular file in bytes; 0 when it is not one or is not there.
std::size_t FajlMeret(const std::string& nev);

#endif  // NATJOIN_RELATION_FAJLOK_H_
