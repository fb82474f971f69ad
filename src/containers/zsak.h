#ifndef NATJOIN_CONTAINERS_ZSAK_H_
#define NATJOIN_CONTAINERS_ZSAK_H_

#include <string>

#include "containers/lista.h"
#include "containers/szoveg_index.h"

// Zsak is a bag of strings: each distinct value is kept once, with the number
// of times it was put in, in order of first insertion. Values compare as exact
// byte strings. Entries are only appended; positions never change.
class Zsak {
  public:
    // One entry: a value and how many times it was put in (1 or more).
    class Elem {
      public:
        Elem(std::string ertek, int darab) : ertek(std::move(ertek)), darab(darab) {}
        std::string ertek;
        int darab;
    };

    Zsak() = default;
    Zsak(const Zsak&) = delete;
    Zsak& operator=(const Zsak&) = delete;

    // Counts one more occurrence of `ertek`.
    void Betesz(std::string ertek);
    // True iff an entry holds exactly `ertek`.
    bool Van(const std::string& ertek) const;
    // Position of the entry holding `ertek`; 0 when there is none (ask Van first).
    int Indexe(const std::string& ertek) const;
    // Adds 1 to the count of the entry at `pozicio`.
    // REQUIRES: 0 <= pozicio < number of entries.
    void DarabotNovel(int pozicio);
    // How many times `ertek` was put in; 0 when never.
    int Elemszam(const std::string& ertek) const;
    // The values whose count equals `darab`, each preceded by one space, in entry
    // order; "-1" when there is none.
    std::string Elemek(int darab) const;
    // Every value, each preceded by one space; "-1" for an empty bag.
    std::string Elemek() const;

  private:
    // Where an entry is: its position, and the entry itself.
    struct Bejegyzes {
        int pozicio;
        Elem* elem;
    };
    // The entry holding `ertek`, or nullptr.
    const Bejegyzes* Keres(const std::string& ertek) const { return index.Keres(ertek); }
    std::string Kiir(bool szurve, int darab) const;

    Lista<Elem> lista;
    int elemekSzama = 0;
    SzovegIndex<Bejegyzes> index;  // every entry by its value
};

#endif  // NATJOIN_CONTAINERS_ZSAK_H_
