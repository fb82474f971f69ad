#ifndef NATJOIN_CONTAINERS_LISTA_H_
#define NATJOIN_CONTAINERS_LISTA_H_

#include <climits>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "containers/blokk_memoria.h"

// Lista<T> is the program's sequence: a singly linked list that holds copies
// of its elements in insertion order and is read by position from 0.
//
// Invariants: following `kovetkezo` from `elso` visits exactly `elemszam`
// nodes and ends at `utolso`. The list owns its nodes and their values.
//
// The cursor (`aktualis`, `aktualisPoz`) remembers the node the latest
// positional lookup of a non-const list reached (a lookup of the last node
// needs none), so a scan over ascending positions costs linear time in
// total. Any change that moves positions forgets it. A const list is never
// written: its lookups walk from the first node, and Bejar visits them all.
//
// Nodes come from blocks the list owns, each twice as large as the one
// before; a removed node's slot is reused by the next insertion.
//
// T must be copyable (moves are used where the source is not kept).
template <typename T>
class Lista {
  public:
    // One node: the stored value and the link to the following node.
    class Elem {
      public:
        Elem(T adat, Elem* kovetkezo) : adat(std::move(adat)), kovetkezo(kovetkezo) {}
        T adat;
        Elem* kovetkezo;
    };

    Lista() = default;
    Lista(const Lista& masik);
    Lista(Lista&& masik) noexcept;
    // Replaces the contents by copies of `masik`'s elements; self-assignment keeps them.
    Lista& operator=(const Lista& masik);
    Lista& operator=(Lista&& masik) noexcept;
    ~Lista() { Delete(); }

    // Appends `ertek` at the end. Throws std::length_error when the count is at INT_MAX;
    // on any exception the list is unchanged.
    void Betesz(T ertek);
    // Inserts `ertek` before the first element.
    void ElejereBetesz(T ertek);
    int Elemszam() const { return elemszam; }

    // A copy of the element at `pozicio` (a negative position means 0).
    // Throws std::out_of_range for a position at or past the end, or on an empty list.
    T Lekerdez(int pozicio) { return KurzorralKeres(pozicio)->adat; }
    T Lekerdez(int pozicio) const { return Keres(pozicio)->adat; }
    // The stored element itself, valid until it leaves the list. Positions as for Lekerdez.
    T& LekerdezRef(int pozicio) { return KurzorralKeres(pozicio)->adat; }
    const T& LekerdezRef(int pozicio) const { return Keres(pozicio)->adat; }
    // Calls `f(elem)` with every element, in order.
    template <typename F>
    void Bejar(F f) const {
        for (const Elem* e = elso; e != nullptr; e = e->kovetkezo) f(e->adat);
    }

    // Position of the first element equal to `ertek`, or -100 when there is none.
    int Lekerdez(const std::string& ertek) const;

    // Removes the first element; nothing happens on an empty list.
    void TorolElso();
    // Removes the last element; nothing happens on an empty list.
    void TorolUtolso();
    // Removes every element.
    void Delete();

  private:
    // A block of node slots; the slots follow the header.
    struct Blokk {
        Blokk* kovetkezo;
        std::size_t helyek;
    };
    static constexpr std::size_t ELSO_BLOKK = 4;
    static constexpr std::size_t LEGNAGYOBB_BLOKK = std::size_t(1) << 18;

    // A node holding `ertek`; on an exception the list is unchanged.
    Elem* UjElem(T&& ertek, Elem* kovetkezo);
    // Destroys the node (unless it holds no value) and keeps its slot for reuse.
    void ElemetElenged(Elem* elem, bool elo = true) noexcept;
    void BlokkokatElenged() noexcept;
    void Atvesz(Lista& masik) noexcept;

    // The node at `pozicio`, walked to from the first one or from the cursor.
    Elem* Keres(int pozicio) const;
    Elem* KurzorralKeres(int pozicio);
    void Elfelejt() {
        aktualis = nullptr;
        aktualisPoz = -1;
    }

    int elemszam = 0;
    Elem* elso = nullptr;
    Elem* aktualis = nullptr;
    Elem* utolso = nullptr;
    int aktualisPoz = -1;

    Blokk* blokkok = nullptr;  // newest first
    char* kovetkezoHely = nullptr;
    std::size_t szabadHelyek = 0;  // untouched slots after kovetkezoHely
    Elem* eldobott = nullptr;      // released slots, linked through kovetkezo
};

// ---- Implementation details follow ----

template <typename T>
Lista<T>::Lista(const Lista& masik) {
    try {
        for (Elem* e = masik.elso; e != nullptr; e = e->kovetkezo) Betesz(e->adat);
    } catch (...) {
        Delete();
        throw;
    }
}

template <typename T>
Lista<T>::Lista(Lista&& masik) noexcept {
    Atvesz(masik);
}

template <typename T>
void Lista<T>::Atvesz(Lista& masik) noexcept {
    elemszam = masik.elemszam;
    elso = masik.elso;
    utolso = masik.utolso;
    blokkok = masik.blokkok;
    kovetkezoHely = masik.kovetkezoHely;
    szabadHelyek = masik.szabadHelyek;
    eldobott = masik.eldobott;
    masik.elemszam = 0;
    masik.elso = masik.utolso = nullptr;
    masik.blokkok = nullptr;
    masik.kovetkezoHely = nullptr;
    masik.szabadHelyek = 0;
    masik.eldobott = nullptr;
    masik.Elfelejt();
    Elfelejt();
}

template <typename T>
Lista<T>& Lista<T>::operator=(const Lista& masik) {
    if (this == &masik) return *this;
    Lista masolat(masik);
    *this = std::move(masolat);
    return *this;
}

template <typename T>
Lista<T>& Lista<T>::operator=(Lista&& masik) noexcept {
    if (this == &masik) return *this;
    Delete();
    Atvesz(masik);
    return *this;
}

template <typename T>
void Lista<T>::Betesz(T ertek) {
    if (elemszam == INT_MAX) throw std::length_error("Lista: too many elements");
    Elem* uj = UjElem(std::move(ertek), nullptr);
    if (elemszam == 0) {
        elso = uj;
    } else {
        utolso->kovetkezo = uj;
    }
    utolso = uj;
    ++elemszam;
}

template <typename T>
void Lista<T>::ElejereBetesz(T ertek) {
    if (elemszam == INT_MAX) throw std::length_error("Lista: too many elements");
    Elem* uj = UjElem(std::move(ertek), elso);
    if (elemszam == 0) utolso = uj;
    elso = uj;
    ++elemszam;
    Elfelejt();
}

template <typename T>
int Lista<T>::Lekerdez(const std::string& ertek) const {
    int pozicio = 0;
    for (Elem* e = elso; e != nullptr; e = e->kovetkezo, ++pozicio) {
        if (e->adat == ertek) return pozicio;
    }
    return -100;
}

template <typename T>
void Lista<T>::TorolElso() {
    if (elemszam == 0) return;
    Elem* regi = elso;
    elso = regi->kovetkezo;
    if (elso == nullptr) utolso = nullptr;
    --elemszam;
    Elfelejt();
    ElemetElenged(regi);
}

template <typename T>
void Lista<T>::TorolUtolso() {
    if (elemszam == 0) return;
    if (elemszam == 1) {
        TorolElso();
        return;
    }
    Elem* elozo = KurzorralKeres(elemszam - 2);
    ElemetElenged(utolso);
    elozo->kovetkezo = nullptr;
    utolso = elozo;
    --elemszam;
}

template <typename T>
void Lista<T>::Delete() {
    for (Elem* e = elso; e != nullptr;) {
        Elem* kovetkezo = e->kovetkezo;
        e->~Elem();
        e = kovetkezo;
    }
    BlokkokatElenged();
    elemszam = 0;
    elso = utolso = nullptr;
    Elfelejt();
}

template <typename T>
typename Lista<T>::Elem* Lista<T>::UjElem(T&& ertek, Elem* kovetkezo) {
    if (eldobott != nullptr) {
        Elem* hely = eldobott;
        eldobott = *std::launder(reinterpret_cast<Elem**>(hely));
        try {
            return new (hely) Elem(std::move(ertek), kovetkezo);
        } catch (...) {
            ElemetElenged(hely, false);
            throw;
        }
    }
    if (szabadHelyek == 0) {
        std::size_t helyek = blokkok == nullptr ? ELSO_BLOKK : blokkok->helyek * 2;
        if (helyek > LEGNAGYOBB_BLOKK) helyek = LEGNAGYOBB_BLOKK;
        constexpr std::size_t fej =
            (sizeof(Blokk) + alignof(Elem) - 1) / alignof(Elem) * alignof(Elem);
        Blokk* uj = static_cast<Blokk*>(BlokkotFoglal(fej + helyek * sizeof(Elem)));
        uj->kovetkezo = blokkok;
        uj->helyek = helyek;
        blokkok = uj;
        kovetkezoHely = reinterpret_cast<char*>(uj) + fej;
        szabadHelyek = helyek;
    }
    Elem* uj = new (kovetkezoHely) Elem(std::move(ertek), kovetkezo);
    kovetkezoHely += sizeof(Elem);
    --szabadHelyek;
    return uj;
}

template <typename T>
void Lista<T>::ElemetElenged(Elem* elem, bool elo) noexcept {
    if (elo) elem->~Elem();
    // The empty slot now holds the link to the slot released before it.
    new (elem) Elem*(eldobott);
    eldobott = elem;
}

template <typename T>
void Lista<T>::BlokkokatElenged() noexcept {
    constexpr std::size_t fej = (sizeof(Blokk) + alignof(Elem) - 1) / alignof(Elem) * alignof(Elem);
    while (blokkok != nullptr) {
        Blokk* kovetkezo = blokkok->kovetkezo;
        BlokkotElenged(blokkok, fej + blokkok->helyek * sizeof(Elem));
        blokkok = kovetkezo;
    }
    kovetkezoHely = nullptr;
    szabadHelyek = 0;
    eldobott = nullptr;
}

template <typename T>
typename Lista<T>::Elem* Lista<T>::Keres(int pozicio) const {
    if (pozicio >= elemszam || elemszam == 0)
        throw std::out_of_range("Lista: position outside the list");
    if (pozicio < 0) pozicio = 0;
    if (pozicio == elemszam - 1) return utolso;
    Elem* e = elso;
    for (int i = 0; i < pozicio; ++i) e = e->kovetkezo;
    return e;
}

template <typename T>
typename Lista<T>::Elem* Lista<T>::KurzorralKeres(int pozicio) {
    if (pozicio >= elemszam || elemszam == 0)
        throw std::out_of_range("Lista: position outside the list");
    if (pozicio < 0) pozicio = 0;
    // The last element needs no walk, and leaves the cursor where it was, so
    // that scans mixing it with ascending positions stay linear.
    if (pozicio == elemszam - 1) return utolso;
    if (aktualis == nullptr || pozicio < aktualisPoz) {
        aktualis = elso;
        aktualisPoz = 0;
    }
    while (aktualisPoz < pozicio) {
        aktualis = aktualis->kovetkezo;
        ++aktualisPoz;
    }
    return aktualis;
}

#endif  // NATJOIN_CONTAINERS_LISTA_H_
