#ifndef NATJOIN_RELATION_MEMORIA_H_
#define NATJOIN_RELATION_MEMORIA_H_

#include <cstddef>

// How many bytes one result may take before the run gives up with "out of
// memory" instead of driving the machine into swapping or the OOM killer:
// a share of the physical memory, capped by what the address space can hold.
std::size_t MemoriaKeret();

#endif  // NATJOIN_RELATION_MEMORIA_H_
