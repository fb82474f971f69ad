// The read operations of Tabla: attribute texts, column positions and cells.
#include <stdexcept>

#include "table/tabla.h"

int Tabla::OszlopErtekei(int oszlop) const {
    if (nezet) return sorokSzama;
    const std::size_t reszleges =
        vegek.Ertekek() - std::size_t(sorokSzama) * std::size_t(oszlopokSzama);
    return sorokSzama + (std::size_t(oszlop) < reszleges ? 1 : 0);
}

std::string Tabla::getAttrib() const {
    std::string szoveg;
    for (int i = 0; i < oszlopokSzama; ++i) {
        szoveg += ' ';
        szoveg += attrib.LekerdezRef(i);
    }
    return szoveg;
}

int Tabla::OszlopIndex(const std::string& keresett) const {
    if (oszlopokSzama <= 16) {
        int talalat = -1;
        for (int i = 0; i < oszlopokSzama; ++i) {
            if (attrib.LekerdezRef(i) == keresett) talalat = i;
        }
        return talalat;
    }
    if (!nevIndexKesz) {
        for (int i = 0; i < oszlopokSzama; ++i) nevIndex.Betesz(&attrib.LekerdezRef(i), i);
        nevIndexKesz = true;
    }
    const int* talalat = nevIndex.Keres(keresett);
    return talalat == nullptr ? -1 : *talalat;
}

std::string_view Tabla::Cella(int sor, int oszlop) const {
    if (sor < 0) sor = 0;
    const int valasztott = ValasztottDarab(oszlop);
    if (sor >= valasztott) throw std::out_of_range("Tabla: no such cell in the column's list");
    // Most columns hold only values of their own list: row `sor` is the cell.
    const int ertekei = OszlopErtekei(oszlop);
    if (valasztott == ertekei) return Ertek(sor, oszlop);
    if (valasztottak == nullptr) valasztottak = new int*[oszlopokSzama]();
    int*& sorok = valasztottak[oszlop];
    if (sorok == nullptr) {
        sorok = new int[valasztott];
        int i = 0;
        for (int s = 0; s < ertekei; ++s) {
            if (Idezett(Ertek(s, oszlop)) != SzamOszlop(oszlop)) sorok[i++] = s;
        }
    }
    return Ertek(sorok[sor], oszlop);
}

std::string Tabla::getOszlop(int oszlop) const {
    std::string szoveg;
    const int ertekei = OszlopErtekei(oszlop);
    for (int sor = 0; sor < ertekei; ++sor) {
        const std::string_view ertek = Ertek(sor, oszlop);
        if (Idezett(ertek) == SzamOszlop(oszlop)) continue;
        szoveg += ' ';
        szoveg += ertek;
    }
    return szoveg;
}
