#ifndef NATJOIN_RENDSZER_MEMORIA_H_
#define NATJOIN_RENDSZER_MEMORIA_H_

#include <cstddef>
#include <cstdint>

// How many bytes the stored tables of a run may take before the run gives up
// with "out of memory" instead of driving the machine into swapping or the
// OOM killer: half the physical memory, within the process's address-space
// limit and what the address space can hold.
std::uint64_t MemoriaKeret();

// Replaces the budget (0 restores the machine's own); tests and the fuzzer
// use a small one.
void MemoriaKeretetBeallit(std::uint64_t bajt);

#endif  // NATJOIN_RENDSZER_MEMORIA_H_
