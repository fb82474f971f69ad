#ifndef NATJOIN_RENDSZER_MEMORIA_H_
#define NATJOIN_RENDSZER_MEMORIA_H_

#include <cstddef>
#include <cstdint>
#include <string>

// How many bytes the run's working data may take in memory: what does not
// fit goes to temporary files instead of driving the machine into swapping
// or the OOM killer. The size NATJOIN_MEMORY gives when it is set (see
// MemoriaValtozotOlvas), otherwise half the machine's memory; either way at
// most half the limit of the memory cgroup the process runs in, half the
// process's address-space limit and half what the address space can hold.
std::uint64_t MemoriaKeret();

// Where NATJOIN_MEMORY asks for more than a limit of the process allows
// (MemoriaKeret gives less): true, with what was asked for, the limit and
// what it is ("the memory cgroup's limit", "the address-space limit (ulimit
// -v)"). What a 32-bit address space holds is no limit of this kind.
struct KeretVagas {
    std::uint64_t kert = 0;
    std::uint64_t korlat = 0;
    const char* mi = nullptr;
};
bool KeretVagva(KeretVagas& vagas);

// The budget shared with temporary files held in memory (a tmpfs, see
// AtmenetiMappaBeallit), or no longer: MemoriaKeret gives half of it for
// what the run holds itself, AtmenetiMemoriaResz the other half for what
// those files hold at once. Set as the run begins, before its share is made.
void KeretetMegoszt(bool megosztva);
// Whether the budget is shared so.
bool KeretMegosztva();
// What temporary files held in memory may hold at once (0 where the budget
// is not shared).
std::uint64_t AtmenetiMemoriaResz();
// The whole budget, shared or not: what the messages name.
std::uint64_t TeljesMemoriaKeret();

// Replaces the budget (0 restores the one above); tests and the fuzzer use a
// small one.
void MemoriaKeretetBeallit(std::uint64_t bajt);

// Reads NATJOIN_MEMORY, when it is set, as the budget. False, with `hiba`
// saying why, when it is not a size of at least one byte.
bool MemoriaValtozotOlvas(std::string& hiba);

// A size as people write it: bytes, or a number followed by K, M, G or T
// (powers of 1024; "512M", "4G", "1.5G"; a "B" or "iB" after the letter and
// lowercase letters are taken too). False when `szoveg` is not one, or is
// too large to count.
bool MeretetOlvas(const std::string& szoveg, std::uint64_t& bajt);

#endif  // NATJOIN_RENDSZER_MEMORIA_H_
