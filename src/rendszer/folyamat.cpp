#include "rendszer/folyamat.h"

#include <csignal>
#include <cstdlib>

#include "rendszer/atmeneti_fajl.h"
#include "rendszer/kimeneti_fajl.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#ifndef _WIN32
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace {

extern "C" void Megszakitva(int jelzes) {
    // Once the new output is in place only the closing line and the key wait
    // are left: the run ends quietly, and its status says it succeeded.
    if (KimenetHelyenVan()) std::_Exit(0);
    AtmenetiFajltTorol();
    KeletkezoAtmenetiketTorol();
    std::signal(jelzes, SIG_DFL);
    std::raise(jelzes);
}

void Elkap(int jelzes) {
#ifdef _WIN32
    std::signal(jelzes, Megszakitva);
#else
    struct sigaction regi;
    if (sigaction(jelzes, nullptr, &regi) != 0 || regi.sa_handler == SIG_IGN) return;
    struct sigaction uj = {};
    uj.sa_handler = Megszakitva;
    sigemptyset(&uj.sa_mask);
    sigaction(jelzes, &uj, nullptr);
#endif
}

}  // namespace

void FolyamatotElokeszit() {
#ifndef _WIN32
    for (int leiro = 0; leiro <= 2; ++leiro) {
        if (fcntl(leiro, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free descriptor is this one.
            if (open("/dev/null", O_RDWR) < 0) _exit(1);
        }
    }
    // As many files open as the system allows this process: a join past
    // the memory budget holds its parts' temporary files open at once.
    struct rlimit korlat;
    if (getrlimit(RLIMIT_NOFILE, &korlat) == 0 && korlat.rlim_cur < korlat.rlim_max) {
        korlat.rlim_cur = korlat.rlim_max;
        setrlimit(RLIMIT_NOFILE, &korlat);
    }
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGXFSZ, SIG_IGN);
    Elkap(SIGHUP);
#endif
    Elkap(SIGINT);
    Elkap(SIGTERM);
#if defined(__GLIBC__)
    // Every block of 1 MiB or more gets a mapping of its own and goes back
    // to the system when freed: a table's text or a replaced result never
    // leaves its pages behind in the heap (the allocator would otherwise
    // raise this limit after each such block).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}
