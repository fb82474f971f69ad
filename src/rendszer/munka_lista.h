#ifndef NATJOIN_RENDSZER_MUNKA_LISTA_H_
#define NATJOIN_RENDSZER_MUNKA_LISTA_H_

#include <cstddef>

// One phase of work cut into units 0 .. darab - 1 on one list: the units are
// taken in order, one at a time, by up to SzalakSzama() threads until none
// is left, and the call returns once every unit is done. A unit's result is
// kept by its number, never by the thread that ran it, so one thread and
// eight do the same work and give the same bytes.
//
// `munka(adat, szal, egyseg)` does unit `egyseg` on thread `szal` (0 .. the
// count MunkaSzalai gives - 1), so that a unit may reuse room of its
// thread's. Units share nothing they write. Where one thread works (one is
// asked for, one unit is given, no thread can be started, or the call comes
// from a unit itself), the units run here in order and `haladas(adat)`, if
// given, is called after each; with more, they run in threads of their own
// while this thread calls `haladas` about five times a second and once
// when they are done, so a progress line moves whatever the units take.
//
// A unit that throws stops the units not yet taken; the exception of the
// lowest-numbered unit that threw is thrown here, which is the one a single
// thread would have met. A fatal ending in a unit (Vegzetes) ends the run
// on this thread with the same message and detail.
// At most `legfeljebb` threads work at once (0: as many as SzalakSzama).
void MindetElvegez(std::size_t darab, void (*munka)(void* adat, int szal, std::size_t egyseg),
                   void* adat, void (*haladas)(void* adat) = nullptr, int legfeljebb = 0);

// How many threads MindetElvegez of `darab` units uses at most (with at
// most `legfeljebb`, 0: no such bound).
int MunkaSzalai(std::size_t darab, int legfeljebb = 0);

// The same for callables: `munka(szal, egyseg)`, `haladas()`.
template <typename F>
void MindetElvegez(std::size_t darab, F& munka) {
    MindetElvegez(
        darab,
        [](void* adat, int szal, std::size_t egyseg) { (*static_cast<F*>(adat))(szal, egyseg); },
        &munka);
}

template <typename F, typename H>
void MindetElvegez(std::size_t darab, F& munka, H& haladas, int legfeljebb = 0) {
    struct Par {
        F& munka;
        H& haladas;
    } par{munka, haladas};
    MindetElvegez(
        darab,
        [](void* adat, int szal, std::size_t egyseg) {
            static_cast<Par*>(adat)->munka(szal, egyseg);
        },
        &par, [](void* adat) { static_cast<Par*>(adat)->haladas(); }, legfeljebb);
}

#endif  // NATJOIN_RENDSZER_MUNKA_LISTA_H_
