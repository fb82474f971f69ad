#include "rendszer/folyamat.h"

#include <csignal>
#include <cstdlib>

#include "rendszer/atmeneti_fajl.h"
#include "rendszer/atmeneti_nev.h"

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

#ifndef _WIN32
// The signals that end the process by default and come from outside it
// (MegszakitoJelzesek adds the real-time ones, whose numbers are known only
// at run time).
const int KULSO_JELZESEK[] = {
    SIGHUP,    SIGINT, SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGVTALRM, SIGPROF, SIGXCPU,
#ifdef SIGPOLL
    SIGPOLL,
#endif
#ifdef __linux__
    SIGSTKFLT, SIGPWR,
#endif
};
// The signals a fault of the program raises; by default they end it with a
// core dump.
const int HIBA_JELZESEK[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS};

sigset_t kulsoJelzesek;  // filled before any handler is installed

// The signal handler's own stack, for a fault that the stack running out
// raises (the run's thread only, where nothing else gave it one).
alignas(16) char tartalekVerem[1 << 16];
#endif

bool Kulso(int jelzes) {
#ifdef _WIN32
    (void)jelzes;
    return true;
#else
    return sigismember(&kulsoJelzesek, jelzes) == 1;
#endif
}

// The handler of every signal above that is at its default action when the
// run starts.
extern "C" void Megszakitva(int jelzes) {
    // Once the new output is in place only the closing line and the key wait
    // are left: the run ends quietly, and its status says it succeeded. A
    // fault of the program is not hidden so.
    if (Kulso(jelzes) && KimenetHelyenVan()) std::_Exit(0);
    AtmenetiFajltTorol();
    KeletkezoAtmenetiketTorol();
    // The signal comes again at its default action once the handler returns
    // (it is blocked until then): the process ends as it would have, with a
    // core dump where the signal makes one. A fault's instruction, run again,
    // raises it anew.
    std::signal(jelzes, SIG_DFL);
    std::raise(jelzes);
}

void Elkap(int jelzes, bool sajatVerem = false) {
#ifdef _WIN32
    (void)sajatVerem;
    std::signal(jelzes, Megszakitva);
#else
    struct sigaction regi;
    if (sigaction(jelzes, nullptr, &regi) != 0 || regi.sa_handler != SIG_DFL) return;
    struct sigaction uj = {};
    uj.sa_handler = Megszakitva;
    uj.sa_flags = sajatVerem ? SA_ONSTACK : 0;
    sigemptyset(&uj.sa_mask);
    sigaction(jelzes, &uj, nullptr);
#endif
}

}  // namespace

#ifndef _WIN32
void MegszakitoJelzesek(sigset_t& jelzesek) {
    sigemptyset(&jelzesek);
    for (const int jelzes : KULSO_JELZESEK) sigaddset(&jelzesek, jelzes);
#if defined(SIGRTMIN) && defined(SIGRTMAX)
    for (int jelzes = SIGRTMIN; jelzes <= SIGRTMAX; ++jelzes) sigaddset(&jelzesek, jelzes);
#endif
}
#endif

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
    MegszakitoJelzesek(kulsoJelzesek);
    for (int jelzes = 1; jelzes < NSIG; ++jelzes) {
        if (sigismember(&kulsoJelzesek, jelzes) == 1) Elkap(jelzes);
    }
    stack_t verem;
    if (sigaltstack(nullptr, &verem) == 0 && (verem.ss_flags & SS_DISABLE) != 0) {
        verem.ss_sp = tartalekVerem;
        verem.ss_size = sizeof tartalekVerem;
        verem.ss_flags = 0;
        sigaltstack(&verem, nullptr);
    }
    for (const int jelzes : HIBA_JELZESEK) Elkap(jelzes, true);
#else
    Elkap(SIGINT);
    Elkap(SIGTERM);
#ifdef SIGBREAK
    Elkap(SIGBREAK);  // Ctrl-Break
#endif
#endif
#if defined(__GLIBC__)
    // Every block of 1 MiB or more gets a mapping of its own and goes back
    // to the system when freed: a table's text or a replaced result never
    // leaves its pages behind in the heap (the allocator would otherwise
    // raise this limit after each such block).
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
#endif
}
