#include "containers/zsak.h"

void Zsak::Betesz(std::string ertek) {
    if (Van(ertek)) {
        DarabotNovel(Indexe(ertek));
        return;
    }
    lista.Betesz(Elem(std::move(ertek), 1));
    ++elemekSzama;
}

bool Zsak::Van(const std::string& ertek) const { return Keres(ertek) >= 0; }

int Zsak::Indexe(const std::string& ertek) const {
    int pozicio = Keres(ertek);
    return pozicio < 0 ? 0 : pozicio;
}

void Zsak::DarabotNovel(int pozicio) { ++lista.LekerdezRef(pozicio).darab; }

int Zsak::Elemszam(const std::string& ertek) const {
    int pozicio = Keres(ertek);
    return pozicio < 0 ? 0 : lista.LekerdezRef(pozicio).darab;
}

std::string Zsak::Elemek(int darab) const { return Kiir(true, darab); }

std::string Zsak::Elemek() const { return Kiir(false, 0); }

int Zsak::Keres(const std::string& ertek) const {
    int talalat = -1;
    for (int i = 0; i < elemekSzama; ++i) {
        if (lista.LekerdezRef(i).ertek == ertek) talalat = i;
    }
    return talalat;
}

std::string Zsak::Kiir(bool szurve, int darab) const {
    std::string szoveg;
    for (int i = 0; i < elemekSzama; ++i) {
        const Elem& elem = lista.LekerdezRef(i);
        if (!szurve || elem.darab == darab) {
            szoveg += ' ';
            szoveg += elem.ertek;
        }
    }
    return szoveg.empty() ? "-1" : szoveg;
}
