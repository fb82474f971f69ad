/*
 * Derives the run's memory budget from the machine's physical memory, which is queried differently
 * on each platform.
 */
#include "relation/memoria.h"

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

std::size_t MemoriaKeret() {
    std::uint64_t fizikai = 0;
#ifdef _WIN32
    MEMORYSTATUSEX allapot;
    allapot.dwLength = sizeof allapot;
    if (GlobalMemoryStatusEx(&allapot)) fizikai = allapot.ullTotalPhys;
#else
    long lapok = sysconf(_SC_PHYS_PAGES);
    long lapMeret = sysconf(_SC_PAGE_SIZE);
    if (lapok > 0 && lapMeret > 0) fizikai = static_cast<std::uint64_t>(lapok) * lapMeret;
#endif
    // When the size cannot be read, 4 GiB is assumed.
    if (fizikai == 0) fizikai = std::uint64_t(1) << 32;
    // Dividing before multiplying cannot overflow: 16 GiB gives about 11.2 GiB.
    std::uint64_t keret = fizikai / 10 * 7;
    // The cap at half the address space is what binds on 32-bit builds.
    const std::uint64_t cim = SIZE_MAX / 2;
    return static_cast<std::size_t>(keret < cim ? keret : cim);
}
