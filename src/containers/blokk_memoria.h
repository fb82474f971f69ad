#ifndef NATJOIN_CONTAINERS_BLOKK_MEMORIA_H_
#define NATJOIN_CONTAINERS_BLOKK_MEMORIA_H_

#include <cstddef>

// Raw memory for the program's large working arrays (list node blocks, the
// cell ends of a table). Large blocks are mapped on their own and, where the
// system offers it, backed by huge pages, which saves most of the page faults
// of filling a big table.

// Throws std::bad_alloc when no memory is left.
void* BlokkotFoglal(std::size_t bajt);
// True iff a block of `bajt` bytes from BlokkotFoglal starts with every byte zero.
bool BlokkNullazott(std::size_t bajt);
// REQUIRES: `hely` came from BlokkotFoglal with the same `bajt`.
void BlokkotElenged(void* hely, std::size_t bajt) noexcept;
// A block of `uj` bytes holding the first `regi` bytes of `hely`, which is
// released (a mapped block grows in place where it can, without a copy).
// Throws std::bad_alloc and keeps `hely` when no memory is left.
// REQUIRES: `hely` came from BlokkotFoglal with `regi` bytes; regi < uj.
void* BlokkotNovel(void* hely, std::size_t regi, std::size_t uj);

// A block of `uj` bytes holding the first `uj` bytes of `hely`, which is
// released (a mapped block that stays large shrinks in place); nullptr, with
// `hely` kept as it was, when the system cannot do it.
// REQUIRES: `hely` came from BlokkotFoglal with `regi` bytes; 0 < uj <= regi.
void* BlokkotZsugorit(void* hely, std::size_t regi, std::size_t uj) noexcept;

#endif  // NATJOIN_CONTAINERS_BLOKK_MEMORIA_H_
