#ifndef NATJOIN_TABLE_TABLA_EPITO_H_
#define NATJOIN_TABLE_TABLA_EPITO_H_

#include <cstddef>
#include <string>
#include <utility>

#include "table/nyelvtan.h"
#include "table/tabla.h"

// Fills a table from what a table text's reader (TablaSzoveg) tells it, so
// that the table ends up as the grammar says: the whole-text parse and the
// loader that reads a block as it comes both build tables through it.
class TablaEpito {
  public:
    // REQUIRES: `tabla` is fresh from Tabla() and outlives the builder.
    explicit TablaEpito(Tabla& tabla) : tabla(tabla) {}
    TablaEpito(const TablaEpito&) = delete;
    TablaEpito& operator=(const TablaEpito&) = delete;

    void Nev(std::string&& nev) { tabla.nev = std::move(nev); }
    void Oszlop(std::string&& attrib, std::string&& tipus) {
        tabla.attrib.Betesz(std::move(attrib));
        tabla.tipus.Betesz(std::move(tipus));
    }
    void FejlecVege() {
        tabla.SemaKesz();
        tabla.ertekek.Foglal(0, 0);
    }
    void ErtekKezdet(int) {}
    void ErtekBajt(char c) { tabla.ertekek.Bajt(c); }
    void ErtekBajtok(const char* adat, std::size_t hossz) { tabla.ertekek.Bajtok(adat, hossz); }
    void Idezet(bool) {}
    void ErtekVege(int oszlop, bool idezett) {
        tabla.ertekek.ErtekVege();
        if (!idezett) ++tabla.oszlopok[oszlop].szamDarab;
    }
    void SorVege() { tabla.SortLezar(); }
    void Kesz() { tabla.teljes = true; }
    void Vege(bool teljes) {
        // A header cut short still gets its columns; a value begun is not filed.
        if (tabla.oszlopok == nullptr) tabla.SemaKesz();
        if (!teljes) tabla.ertekek.Elvet();
        tabla.ErtekekKesz();
    }

  private:
    Tabla& tabla;
};

#endif  // NATJOIN_TABLE_TABLA_EPITO_H_
