#include "rendszer/memoria.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

std::uint64_t beallitottKeret = 0;

}  // namespace

void MemoriaKeretetBeallit(std::uint64_t bajt) { beallitottKeret = bajt; }

std::uint64_t MemoriaKeret() {
    if (beallitottKeret != 0) return beallitottKeret;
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
    if (fizikai == 0) fizikai = std::uint64_t(1) << 32;
    std::uint64_t keret = fizikai / 2;
#ifndef _WIN32
    struct rlimit korlat;
    if (getrlimit(RLIMIT_AS, &korlat) == 0 && korlat.rlim_cur != RLIM_INFINITY &&
        korlat.rlim_cur / 2 < keret) {
        keret = korlat.rlim_cur / 2;
    }
#endif
    const std::uint64_t cimter = SIZE_MAX / 2;
    return keret < cimter ? keret : cimter;
}
