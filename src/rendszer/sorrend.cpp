/*
 * Keeps the turn counter of Sorrend under a mutex, with a condition variable that Kesz and
 * Megallit broadcast on so that every waiting unit rechecks. Var loops on the wait, so a wake-up
 * for another unit's turn only sends it back to sleep. Without threads the calls only read and set
 * the two fields.
 */
#include "rendszer/sorrend.h"

#ifndef _WIN32

Sorrend::Sorrend() {
    pthread_mutex_init(&zar, nullptr);
    pthread_cond_init(&jelzes, nullptr);
}

Sorrend::~Sorrend() {
    pthread_cond_destroy(&jelzes);
    pthread_mutex_destroy(&zar);
}

bool Sorrend::Var(std::size_t egyseg) {
    pthread_mutex_lock(&zar);
    while (soron != egyseg && !megallt) pthread_cond_wait(&jelzes, &zar);
    const bool sorra = !megallt;
    pthread_mutex_unlock(&zar);
    return sorra;
}

bool Sorrend::Sorra(std::size_t egyseg) {
    pthread_mutex_lock(&zar);
    const bool sorra = soron == egyseg && !megallt;
    pthread_mutex_unlock(&zar);
    return sorra;
}

void Sorrend::Kesz(std::size_t egyseg) {
    pthread_mutex_lock(&zar);
    // A Kesz from a unit not on turn moves nothing on.
    if (soron == egyseg) soron = egyseg + 1;
    pthread_cond_broadcast(&jelzes);
    pthread_mutex_unlock(&zar);
}

void Sorrend::Megallit() {
    pthread_mutex_lock(&zar);
    megallt = true;
    pthread_cond_broadcast(&jelzes);
    pthread_mutex_unlock(&zar);
}

#else  // _WIN32: one thread runs the units in order, so each finds its turn.

Sorrend::Sorrend() = default;
Sorrend::~Sorrend() = default;

bool Sorrend::Var(std::size_t egyseg) { return soron == egyseg && !megallt; }

bool Sorrend::Sorra(std::size_t egyseg) { return soron == egyseg && !megallt; }

void Sorrend::Kesz(std::size_t egyseg) {
    if (soron == egyseg) soron = egyseg + 1;
}

void Sorrend::Megallit() { megallt = true; }

#endif
