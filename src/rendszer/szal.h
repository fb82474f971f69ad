#ifndef NATJOIN_RENDSZER_SZAL_H_
#define NATJOIN_RENDSZER_SZAL_H_

#ifndef _WIN32
#include <pthread.h>

// Starts `fut(adat)` in a thread of its own with a small stack (the
// program's threads copy bytes and look up keys, nothing deeper); false when
// no thread can be started. SIGINT, SIGTERM and SIGHUP are not delivered
// to it (they reach the main thread).
bool SzalatIndit(pthread_t& szal, void* (*fut)(void*), void* adat);
#endif

#endif  // NATJOIN_RENDSZER_SZAL_H_
