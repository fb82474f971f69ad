#include "rendszer/szal.h"

#ifndef _WIN32
#include <cstddef>

#include "rendszer/folyamat.h"

bool SzalatIndit(pthread_t& szal, void* (*fut)(void*), void* adat) {
    pthread_attr_t jellemzok;
    if (pthread_attr_init(&jellemzok) != 0) return false;
    pthread_attr_setstacksize(&jellemzok, std::size_t(256) << 10);
    // The new thread starts with the signals that end a run blocked (it
    // inherits the mask), so they always reach the main thread, which
    // blocks them where it must (around putting the output in place).
    bool indult;
    {
        MegszakitasVisszatartva visszatartva;
        indult = pthread_create(&szal, &jellemzok, fut, adat) == 0;
    }
    pthread_attr_destroy(&jellemzok);
    return indult;
}
#endif
