// The read operations of Tabla: attribute texts, column positions and cells.
#include <memory>
#include <stdexcept>

#include "table/tabla.h"

// Without pairs, a column gets one more value than the row count when the unfinished last row
// reached it. With 3 columns, 2 rows and 8 values filed, the partial count is 2, so columns 0 and
// 1 give 3 and column 2 gives 2.
int Tabla::OszlopErtekei(int oszlop) const {
    if (parok) return sorokSzama;
    const std::uint64_t reszleges = (lusta ? lustaErtekek : std::uint64_t(ertekek.Darab())) -
                                    std::uint64_t(sorokSzama) * std::uint64_t(oszlopokSzama);
    return sorokSzama + (std::uint64_t(oszlop) < reszleges ? 1 : 0);
}

std::string Tabla::getAttrib() const {
    std::string szoveg;
    for (int i = 0; i < oszlopokSzama; ++i) {
        szoveg += ' ';
        szoveg += AttribNev(i);
    }
    return szoveg;
}

int Tabla::OszlopIndex(const std::string& keresett) const {
    // Small tables are scanned, and the last match wins, so a repeated name yields its last
    // position; larger ones look the name up in nevIndex.
    if (oszlopokSzama <= KIS_TABLA) {
        int talalat = -1;
        for (int i = 0; i < oszlopokSzama; ++i) {
            if (AttribNev(i) == keresett) talalat = i;
        }
        return talalat;
    }
    const int* talalat = nevIndex.Keres(keresett);
    return talalat == nullptr ? -1 : *talalat;
}

std::string_view Tabla::Cella(int sor, int oszlop) const {
    // A negative row is read as row 0.
    if (sor < 0) sor = 0;
    if (sor >= ValasztottDarab(oszlop)) {
        throw std::out_of_range("Tabla: no such cell in the column's list");
    }
    // Most columns hold only values of their own list: row `sor` is the cell.
    if (valasztottak == nullptr || valasztottak[oszlop] == nullptr) return Ertek(sor, oszlop);
    return Ertek(valasztottak[oszlop][sor], oszlop);
}

std::size_t Tabla::SorBajtjai(int sor) const {
    if (!parok) {
        // Without pairs, a row's values lie back to back, so row `sor` starts at value sor *
        // oszlopokSzama.
        return ertekek.Bajtjai(std::size_t(sor) * std::size_t(oszlopokSzama),
                               std::size_t(oszlopokSzama));
    }
    std::size_t bajtok = 0;
    for (int o = 0; o < oszlopokSzama; ++o) bajtok += parok->Ertek(sor, o).size();
    return bajtok;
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

std::string FejlecSzoveg(const std::string& nev, const Lista<std::string>& attribok,
                         const Lista<std::string>& tipusok) {
    // The two lists walked in step: the types' places first.
    std::unique_ptr<const std::string*[]> tipus(
        new const std::string*[std::size_t(tipusok.Elemszam()) + 1]);
    int k = 0;
    tipusok.Bejar([&](const std::string& t) { tipus[k++] = &t; });
    std::string szoveg = nev + "(";
    k = 0;
    attribok.Bejar([&](const std::string& a) {
        if (k > 0) szoveg += ", ";
        szoveg += a;
        szoveg += ' ';
        // The k-th attribute is written with the k-th type.
        szoveg += *tipus[k++];
    });
    return szoveg + ")";
}
