#include "rendszer/szal.h"

#ifndef _WIN32
#include <cstddef>

bool SzalatIndit(pthread_t& szal, void* (*fut)(void*), void* adat) {
    pthread_attr_t jellemzok;
    if (pthread_attr_init(&jellemzok) != 0) return false;
    pthread_attr_setstacksize(&jellemzok, std::size_t(256) << 10);
    const bool indult = pthread_create(&szal, &jellemzok, fut, adat) == 0;
    pthread_attr_destroy(&jellemzok);
    return indult;
}
#endif
