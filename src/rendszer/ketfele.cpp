/*
 * Splits [0, darab) at darab/2: a new thread runs the upper half while the caller runs the lower,
 * so for darab 5 they are [2,5) and [0,2). With fewer than legalabb or 2 items, one online
 * processor, or no thread started, the caller runs all of them.
 */
#include "rendszer/ketfele.h"

#include "rendszer/szal.h"

#ifndef _WIN32
#include <unistd.h>
#endif

namespace {

struct Fel {
    void (*munka)(void*, std::size_t, std::size_t);
    void* adat;
    std::size_t eleje;
    std::size_t vege;
};

#ifndef _WIN32
extern "C" void* FeltFuttat(void* arg) {
    const Fel& fel = *static_cast<Fel*>(arg);
    fel.munka(fel.adat, fel.eleje, fel.vege);
    return nullptr;
}

bool TobbMag() {
    static const long magok = sysconf(_SC_NPROCESSORS_ONLN);
    return magok > 1;
}
#endif

}  // namespace

void KetfeleFuttat(std::size_t darab, std::size_t legalabb,
                   void (*munka)(void* adat, std::size_t eleje, std::size_t vege), void* adat) {
#ifndef _WIN32
    if (darab >= legalabb && darab >= 2 && TobbMag()) {
        Fel masodik{munka, adat, darab / 2, darab};
        pthread_t szal;
        if (SzalatIndit(szal, &FeltFuttat, &masodik)) {
            munka(adat, 0, darab / 2);
            // The thread reads masodik from this stack frame, so the join must come before the
            // return.
            pthread_join(szal, nullptr);
            return;
        }
    }
#else
    (void)legalabb;
#endif
    munka(adat, 0, darab);
}
