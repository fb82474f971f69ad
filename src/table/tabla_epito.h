#ifndef NATJOIN_TABLE_TABLA_EPITO_H_
#define NATJOIN_TABLE_TABLA_EPITO_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "table/nyelvtan.h"
#include "table/tabla.h"

// Fills a table from what a table text's reader (TablaSzoveg) tells it, so
// that the table ends up as the grammar says: the whole-text parse and the
// loader that reads a block as it comes both build tables through it.
class TablaEpito {
  public:
    // Tells whether a table whose values pass its share may stop holding them
    // (they can be read again from where they stand).
    using LustaLehet = bool (*)(void* adat);

    // REQUIRES: `tabla` is fresh from Tabla() and outlives the builder.
    explicit TablaEpito(Tabla& tabla) : tabla(tabla) {}
    // The same, holding the values only while they take at most `keret`
    // bytes: past that, where `lustaLehet(adat)` allows, the table drops them
    // and only counts what it reads (Tabla::Lusta).
    TablaEpito(Tabla& tabla, std::uint64_t keret, LustaLehet lustaLehet, void* adat)
        : tabla(tabla), keret(keret), lustaLehet(lustaLehet), adat(adat) {}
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
    void ErtekBajt(char c) {
        if (tabla.lusta) {
            ++tabla.lustaBajtok;
        } else {
            tabla.ertekek.Bajt(c);
        }
    }
    void ErtekBajtok(const char* adat, std::size_t hossz) {
        if (tabla.lusta) {
            tabla.lustaBajtok += hossz;
            return;
        }
        tabla.ertekek.Bajtok(adat, hossz);
        // A long value may pass the share before its row ends.
        if (tabla.ertekek.Koltseg() > keret) Lustul();
    }
    void Idezet(bool) {}
    void ErtekVege(int oszlop, bool idezett) {
        if (tabla.lusta) {
            ++tabla.lustaErtekek;
        } else {
            tabla.ertekek.ErtekVege();
        }
        if (!idezett) ++tabla.oszlopok[oszlop].szamDarab;
    }
    void SorVege() {
        tabla.SortLezar();
        if (!tabla.lusta && tabla.ertekek.Koltseg() > keret) Lustul();
    }
    void Kesz() { tabla.teljes = true; }
    void Vege(bool teljes) {
        // A header cut short still gets its columns; a value begun is not filed.
        if (tabla.oszlopok == nullptr) tabla.SemaKesz();
        if (!teljes && !tabla.lusta) tabla.ertekek.Elvet();
        tabla.ErtekekKesz();
    }

  private:
    // The table stops holding its values, where it may: it counts what it
    // filed so far (a value begun included) and what it reads from now on.
    void Lustul() {
        if (lustaLehet == nullptr || !lustaLehet(adat)) return;
        tabla.lustaErtekek = tabla.ertekek.Darab();
        tabla.lustaBajtok = tabla.ertekek.BeirtBajtok();
        tabla.ertekek = TablaErtekek();
        tabla.lusta = true;
    }

    Tabla& tabla;
    const std::uint64_t keret = ~std::uint64_t(0);
    const LustaLehet lustaLehet = nullptr;
    void* const adat = nullptr;
};

#endif  // NATJOIN_TABLE_TABLA_EPITO_H_
