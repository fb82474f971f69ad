/*
 * Keeps each distinct value once in a Lista, in first-insertion order, and indexes every entry by
 * its own stored string in a SzovegIndex, so a lookup by value skips the list walk and a count
 * rises in place through the entry pointer.
 */
#include "containers/zsak.h"

void Zsak::Betesz(std::string ertek) {
    if (const Bejegyzes* hely = Keres(ertek)) {
        // The entry Indexe would name, raised through the index.
        ++hely->elem->darab;
        return;
    }
    lista.Betesz(Elem(std::move(ertek), 1));
    // The new entry is last, so this returns utolso with no walk; the index keys by this stored
    // string, whose node is never removed.
    Elem& uj = lista.LekerdezRef(elemekSzama);
    index.Betesz(&uj.ertek, Bejegyzes{elemekSzama, &uj});
    ++elemekSzama;
}

bool Zsak::Van(const std::string& ertek) const { return Keres(ertek) != nullptr; }

int Zsak::Indexe(const std::string& ertek) const {
    const Bejegyzes* hely = Keres(ertek);
    return hely == nullptr ? 0 : hely->pozicio;
}

void Zsak::DarabotNovel(int pozicio) { ++lista.LekerdezRef(pozicio).darab; }

int Zsak::Elemszam(const std::string& ertek) const {
    const Bejegyzes* hely = Keres(ertek);
    return hely == nullptr ? 0 : hely->elem->darab;
}

std::string Zsak::Elemek(int darab) const { return Kiir(true, darab); }

std::string Zsak::Elemek() const { return Kiir(false, 0); }

std::string Zsak::Kiir(bool szurve, int darab) const {
    std::string szoveg;
    lista.Bejar([&](const Elem& elem) {
        if (!szurve || elem.darab == darab) {
            szoveg += ' ';
            szoveg += elem.ertek;
        }
    });
    return szoveg.empty() ? "-1" : szoveg;
}
