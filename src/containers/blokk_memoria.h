#ifndef NATJOIN_CONTAINERS_BLOKK_MEMORIA_H_
#define NATJOIN_CONTAINERS_BLOKK_MEMORIA_H_

#include <cstddef>

// Raw memory for the node blocks of the lists. Large blocks are mapped on
// their own and, where the system offers it, backed by huge pages, which
// saves most of the page faults of filling a big table.

// Throws std::bad_alloc when no memory is left.
void* BlokkotFoglal(std::size_t bajt);
// REQUIRES: `hely` came from BlokkotFoglal with the same `bajt`.
void BlokkotElenged(void* hely, std::size_t bajt) noexcept;

#endif  // NATJOIN_CONTAINERS_BLOKK_MEMORIA_H_
