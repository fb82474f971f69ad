#include "rendszer/munka_lista.h"

#include <atomic>
#include <cstdint>
#include <exception>
#include <memory>

#include "rendszer/szalak.h"
#include "rendszer/vegzetes.h"

#ifndef _WIN32
#include <pthread.h>
#include <time.h>

#include "rendszer/szal.h"
#endif

namespace {

#ifndef _WIN32
thread_local bool egysegben = false;  // this thread is one of a phase's own

// The phase the threads share.
struct Szakasz {
    void (*munka)(void*, int, std::size_t);
    void* adat;
    std::size_t darab;
    std::atomic<std::size_t> kovetkezo{0};
    std::atomic<bool> megall{false};
    pthread_mutex_t zar = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t jelzes = PTHREAD_COND_INITIALIZER;
    int futok = 0;  // threads not done yet
    std::size_t hibasEgyseg = SIZE_MAX;
    std::exception_ptr hiba;
};

struct Munkas {
    Szakasz* szakasz;
    int szal;
    pthread_t azonosito;
};

void* Dolgozik(void* arg) {
    const Munkas& m = *static_cast<Munkas*>(arg);
    Szakasz& f = *m.szakasz;
    egysegben = true;
    SegedSzalLesz();
    while (!f.megall.load(std::memory_order_relaxed)) {
        const std::size_t egyseg = f.kovetkezo.fetch_add(1);
        if (egyseg >= f.darab) break;
        try {
            f.munka(f.adat, m.szal, egyseg);
        } catch (...) {
            pthread_mutex_lock(&f.zar);
            if (egyseg < f.hibasEgyseg) {
                f.hibasEgyseg = egyseg;
                f.hiba = std::current_exception();
            }
            pthread_mutex_unlock(&f.zar);
            f.megall = true;
        }
    }
    pthread_mutex_lock(&f.zar);
    --f.futok;
    pthread_cond_broadcast(&f.jelzes);
    pthread_mutex_unlock(&f.zar);
    return nullptr;
}

// Runs the phase on `szalak` threads of its own; false when none could start.
bool Szalakon(Szakasz& f, int szalak, void (*haladas)(void*)) {
    std::unique_ptr<Munkas[]> munkasok(new Munkas[std::size_t(szalak)]);
    int indult = 0;
    pthread_mutex_lock(&f.zar);
    for (int i = 0; i < szalak; ++i) {
        munkasok[i] = Munkas{&f, i, pthread_t{}};
        if (!SzalatIndit(munkasok[i].azonosito, &Dolgozik, &munkasok[i])) break;
        ++f.futok;
        ++indult;
    }
    if (indult == 0) {
        pthread_mutex_unlock(&f.zar);
        return false;
    }
    while (f.futok > 0) {
        timespec ig;
        clock_gettime(CLOCK_REALTIME, &ig);
        ig.tv_nsec += 200 * 1000 * 1000;
        if (ig.tv_nsec >= 1000 * 1000 * 1000) {
            ig.tv_nsec -= 1000 * 1000 * 1000;
            ++ig.tv_sec;
        }
        pthread_cond_timedwait(&f.jelzes, &f.zar, &ig);
        if (f.futok > 0 && haladas != nullptr) {
            pthread_mutex_unlock(&f.zar);
            haladas(f.adat);
            pthread_mutex_lock(&f.zar);
        }
    }
    pthread_mutex_unlock(&f.zar);
    for (int i = 0; i < indult; ++i) pthread_join(munkasok[i].azonosito, nullptr);
    // Once more at the end, as one thread calls it after its last unit: a
    // phase shorter than the wait between two calls still shows where it
    // got to (a run held up before it, on a slow console, is past its
    // first second by then).
    if (haladas != nullptr) haladas(f.adat);
    return true;
}

#endif

}  // namespace

int MunkaSzalai(std::size_t darab, int legfeljebb) {
#ifdef _WIN32
    (void)darab;
    (void)legfeljebb;
    return 1;
#else
    if (egysegben || darab < 2) return 1;
    std::size_t szalak = static_cast<std::size_t>(SzalakSzama());
    if (legfeljebb > 0 && std::size_t(legfeljebb) < szalak) szalak = std::size_t(legfeljebb);
    return static_cast<int>(darab < szalak ? darab : szalak);
#endif
}

void MindetElvegez(std::size_t darab, void (*munka)(void*, int, std::size_t), void* adat,
                   void (*haladas)(void*), int legfeljebb) {
    const int szalak = MunkaSzalai(darab, legfeljebb);
#ifndef _WIN32
    if (szalak > 1) {
        Szakasz f;
        f.munka = munka;
        f.adat = adat;
        f.darab = darab;
        if (Szalakon(f, szalak, haladas)) {
            if (!f.hiba) return;
            try {
                std::rethrow_exception(f.hiba);
            } catch (const SzalVegzetes& v) {
                Vegzetes(v.uzenet, v.reszlet);
            }
        }
    }
#else
    (void)szalak;
#endif
    // One thread: the units in order, here.
    for (std::size_t egyseg = 0; egyseg < darab; ++egyseg) {
        munka(adat, 0, egyseg);
        if (haladas != nullptr) haladas(adat);
    }
}
