/*
 * Builds a join pass's column plan by looking each of B's attribute names up in A. Names A lacks
 * become B's kept columns, in B's order. Names A has become common (A, B) position pairs, sorted
 * into A's column order. Pontos then checks, by the header depth of A plus B's kept columns'
 * types, whether the result's header reads back.
 */
#include "relation/join/menet_sema.h"

#include <algorithm>
#include <cstdint>

MenetSema::MenetSema(const Tabla& a, const Tabla& b) : oszlopokA(a.getOszlopokSzama()) {
    const int oszlopokB = b.getOszlopokSzama();
    kozosA.reset(new int[std::size_t(oszlopokB) + 1]);
    kozosB.reset(new int[std::size_t(oszlopokB) + 1]);
    maradoB.reset(new int[std::size_t(oszlopokB) + 1]);
    // (position in A, position in B) of each common name, then in A's order.
    std::unique_ptr<std::uint64_t[]> parok(new std::uint64_t[std::size_t(oszlopokB) + 1]);
    for (int j = 0; j < oszlopokB; ++j) {
        const int i = a.OszlopIndex(b.AttribNev(j));
        if (i < 0) {
            maradoB[marado++] = j;
        } else {
            // A's position goes in the high 32 bits and B's in the low, so sorting the packed
            // values orders the pairs by A's position. For example, i = 2 and j = 5 give (2 << 32)
            // | 5.
            parok[kozosek++] = (std::uint64_t(unsigned(i)) << 32) | unsigned(j);
        }
    }
    std::sort(parok.get(), parok.get() + kozosek);
    for (int k = 0; k < kozosek; ++k) {
        kozosA[k] = static_cast<int>(parok[k] >> 32);
        kozosB[k] = static_cast<int>(parok[k] & 0xFFFFFFFFu);
    }
}

void MenetSema::KozosNevek(const Tabla& a, Lista<std::string>& nevek) const {
    for (int k = 0; k < kozosek; ++k) nevek.Betesz(a.AttribNev(kozosA[k]));
}

bool MenetSema::Pontos(const Tabla& a, const Tabla& b) const {
    FejlecMelyseg melyseg = a.Melyseg();
    for (int k = 0; k < marado; ++k) melyseg.Tipus(b.TipusSzoveg(maradoB[k]));
    return melyseg.Visszaolvashato();
}
