#ifndef NATJOIN_RENDSZER_KETFELE_H_
#define NATJOIN_RENDSZER_KETFELE_H_

#include <cstddef>

// Runs `munka(adat, eleje, vege)` over the items [0, darab): the second half
// in a thread of its own while this one does the first, where threads are
// available, one can be started and there are at least `legalabb` items;
// otherwise all of them here. Returns once both halves are done.
// REQUIRES: the halves touch nothing in common but what they only read;
// `munka` throws nothing.
void KetfeleFuttat(std::size_t darab, std::size_t legalabb,
                   void (*munka)(void* adat, std::size_t eleje, std::size_t vege), void* adat);

// The same for a callable: `f(eleje, vege)`.
template <typename F>
void KetfeleFuttat(std::size_t darab, std::size_t legalabb, F& f) {
    KetfeleFuttat(
        darab, legalabb,
        [](void* adat, std::size_t eleje, std::size_t vege) {
            (*static_cast<F*>(adat))(eleje, vege);
        },
        &f);
}

#endif  // NATJOIN_RENDSZER_KETFELE_H_
