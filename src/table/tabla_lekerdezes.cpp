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
    if (nezet) return nezet->Ertek(sor, oszlop);
    const std::size_t elso = std::size_t(oszlop);
    const std::size_t lepes = std::size_t(oszlopokSzama);
    // Most columns hold only values of their own list: row `sor` is the cell.
    if (valasztott == OszlopErtekei(oszlop)) return ErtekSzama(elso + std::size_t(sor) * lepes);
    if (valasztottak == nullptr) valasztottak = new std::size_t*[oszlopokSzama]();
    std::size_t*& szamok = valasztottak[oszlop];
    if (szamok == nullptr) {
        szamok = new std::size_t[valasztott];
        int i = 0;
        for (std::size_t k = elso; k < vegek.Ertekek(); k += lepes) {
            if (Idezett(ErtekSzama(k)) != SzamOszlop(oszlop)) szamok[i++] = k;
        }
    }
    return ErtekSzama(szamok[sor]);
}

std::string Tabla::getOszlop(int oszlop) const {
    std::string szoveg;
    if (nezet) {
        for (int sor = 0; sor < sorokSzama; ++sor) {
            szoveg += ' ';
            szoveg += nezet->Ertek(sor, oszlop);
        }
        return szoveg;
    }
    for (std::size_t k = std::size_t(oszlop); k < vegek.Ertekek(); k += oszlopokSzama) {
        const std::string_view ertek = ErtekSzama(k);
        if (Idezett(ertek) == SzamOszlop(oszlop)) continue;
        szoveg += ' ';
        szoveg += ertek;
    }
    return szoveg;
}
