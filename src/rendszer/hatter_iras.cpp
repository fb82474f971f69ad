/*
 * Passes output pieces from the caller to one writer thread through a single slot guarded by a
 * mutex and a condition variable. Atad waits for the slot to empty, fills it and wakes the thread;
 * Fut writes the piece outside the lock, records a failure, empties the slot and wakes the
 * waiters. Var waits the same way but hands nothing over. Leallit sets the end flag, joins the
 * thread and moves its failure into hibas.
 */
#include "rendszer/hatter_iras.h"

#include <new>

#include "rendszer/szal.h"

#ifndef _WIN32

namespace {
// Leallit clears this only while it still names its own writer, so a writer made later keeps its
// place.
HatterIras* futo = nullptr;  // the writer whose thread runs
}  // namespace

void HatterIrastLeallit() {
    if (futo != nullptr) futo->Leallit();
}

// The thread and the one piece between the two sides.
struct HatterIras::Szal {
    pthread_t azonosito;
    pthread_mutex_t zar = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t jelzes = PTHREAD_COND_INITIALIZER;
    HatterIras::Iro iro = nullptr;
    void* cel = nullptr;
    const char* adat = nullptr;
    std::size_t hossz = 0;
    bool van = false;   // a piece waits or is being written
    bool hiba = false;  // a write failed
    bool vege = false;  // no more pieces will come

    static void* Fut(void* arg) {
        Szal& s = *static_cast<Szal*>(arg);
        pthread_mutex_lock(&s.zar);
        while (true) {
            while (!s.van && !s.vege) pthread_cond_wait(&s.jelzes, &s.zar);
            // The loop ends only when no piece waits, so a piece handed over before vege was set
            // is still written.
            if (!s.van) break;
            const char* adat = s.adat;
            const std::size_t hossz = s.hossz;
            // After a failure the piece is taken and released unwritten, so that Atad's waiter
            // still wakes.
            const bool irhat = !s.hiba;
            pthread_mutex_unlock(&s.zar);
            const bool jo = irhat && s.iro(s.cel, adat, hossz);
            pthread_mutex_lock(&s.zar);
            if (!jo) s.hiba = true;
            s.van = false;
            pthread_cond_broadcast(&s.jelzes);
        }
        pthread_mutex_unlock(&s.zar);
        return nullptr;
    }
};

HatterIras::HatterIras(Iro iro, void* cel) : iro(iro), cel(cel) {
    Szal* uj = new (std::nothrow) Szal;
    if (uj == nullptr) return;
    uj->iro = iro;
    uj->cel = cel;
    // Where the thread cannot start, szal stays nullptr and Atad writes each piece itself.
    if (!SzalatIndit(uj->azonosito, &Szal::Fut, uj)) {
        delete uj;
        return;
    }
    szal = uj;
    futo = this;
}

void HatterIras::Leallit() {
    if (szal == nullptr) return;
    pthread_mutex_lock(&szal->zar);
    szal->vege = true;
    pthread_cond_broadcast(&szal->jelzes);
    pthread_mutex_unlock(&szal->zar);
    pthread_join(szal->azonosito, nullptr);
    // The thread's failure lives on in hibas, so Atad and Var still report it once the thread is
    // gone.
    if (szal->hiba) hibas = true;
    delete szal;
    szal = nullptr;
    if (futo == this) futo = nullptr;
}

bool HatterIras::Atad(const char* adat, std::size_t hossz) {
    if (szal == nullptr) {
        if (!hibas && !iro(cel, adat, hossz)) hibas = true;
        return !hibas;
    }
    pthread_mutex_lock(&szal->zar);
    while (szal->van) pthread_cond_wait(&szal->jelzes, &szal->zar);
    const bool jo = !szal->hiba;
    if (jo) {
        szal->adat = adat;
        szal->hossz = hossz;
        szal->van = true;
        pthread_cond_broadcast(&szal->jelzes);
    }
    pthread_mutex_unlock(&szal->zar);
    return jo;
}

bool HatterIras::Var() {
    if (szal == nullptr) return !hibas;
    pthread_mutex_lock(&szal->zar);
    while (szal->van) pthread_cond_wait(&szal->jelzes, &szal->zar);
    const bool jo = !szal->hiba;
    pthread_mutex_unlock(&szal->zar);
    return jo;
}

#else  // _WIN32: every piece is written in Atad.

struct HatterIras::Szal {};

void HatterIrastLeallit() {}

HatterIras::HatterIras(Iro iro, void* cel) : iro(iro), cel(cel) {}

void HatterIras::Leallit() {}

// Once one write has failed, iro is not called for later pieces.
bool HatterIras::Atad(const char* adat, std::size_t hossz) {
    if (!hibas && !iro(cel, adat, hossz)) hibas = true;
    return !hibas;
}

bool HatterIras::Var() { return !hibas; }

#endif
