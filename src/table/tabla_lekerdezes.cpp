// The read operations of Tabla: attribute texts, column positions and cells.
#include "table/tabla.h"

const Lista<std::string>& Tabla::OlvasottLista(int oszlop) const {
    return SzamOszlop(oszlop) ? szamOszlopok[oszlop] : szovegOszlopok[oszlop];
}

bool Tabla::OszlopRendben(int oszlop) const {
    return OlvasottLista(oszlop).Elemszam() == sorokSzama;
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

const std::string& Tabla::Cella(int sor, int oszlop) const {
    return OlvasottLista(oszlop).LekerdezRef(sor);
}

std::string Tabla::getOszlop(int oszlop) const {
    const Lista<std::string>& lista = OlvasottLista(oszlop);
    std::string szoveg;
    for (int i = 0; i < lista.Elemszam(); ++i) {
        szoveg += ' ';
        szoveg += lista.LekerdezRef(i);
    }
    return szoveg;
}
