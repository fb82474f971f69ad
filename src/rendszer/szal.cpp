#include "rendszer/szal.h"

#ifndef _WIN32
#include <signal.h>

#include <cstddef>

bool SzalatIndit(pthread_t& szal, void* (*fut)(void*), void* adat) {
    pthread_attr_t jellemzok;
    if (pthread_attr_init(&jellemzok) != 0) return false;
    pthread_attr_setstacksize(&jellemzok, std::size_t(256) << 10);
    // The new thread starts with the signals that end a run blocked (it
    // inherits the mask), so they always reach the main thread, which
    // blocks them where it must (around putting the output in place).
    sigset_t megszakitok, korabbi;
    sigemptyset(&megszakitok);
    sigaddset(&megszakitok, SIGINT);
    sigaddset(&megszakitok, SIGTERM);
    sigaddset(&megszakitok, SIGHUP);
    pthread_sigmask(SIG_BLOCK, &megszakitok, &korabbi);
    const bool indult = pthread_create(&szal, &jellemzok, fut, adat) == 0;
    pthread_sigmask(SIG_SETMASK, &korabbi, nullptr);
    pthread_attr_destroy(&jellemzok);
    return indult;
}
#endif
