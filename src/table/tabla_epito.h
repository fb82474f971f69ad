#ifndef NATJOIN_TABLE_TABLA_EPITO_H_
#define NATJOIN_TABLE_TABLA_EPITO_H_

#include <cstddef>
#include <string>

#include "table/tabla.h"

// Builds a table from its table text handed over piece by piece, as the
// loader cuts it, without the text ever being held: the values go straight
// into the table. The table ends up as TablatKeszit would leave it on the
// whole text.
//
// It takes the text's header part whole (Fejlec), and only when the header
// ends on it with nothing but spaces after its ")"; the rest of the text
// follows in pieces (Darab, Karakter), then Vege.
class TablaEpito {
  public:
    // REQUIRES: `tabla` is fresh from Tabla() and outlives the builder.
    explicit TablaEpito(Tabla& tabla) : tabla(tabla) {}
    TablaEpito(const TablaEpito&) = delete;
    TablaEpito& operator=(const TablaEpito&) = delete;

    // Reads the header from `szoveg`, the start of the table text. False,
    // with the table left fresh, unless the header ends within it and only
    // spaces follow its ")".
    bool Fejlec(const std::string& szoveg);
    // The next characters of the text. Darab takes a run that holds no
    // space and no quote outside quotes, and no quote inside them.
    void Darab(const char* adat, std::size_t hossz);
    void Karakter(char c);
    // The text is over.
    void Vege();

  private:
    enum class Allapot { SOR_ELEJE, ERTEK_ELEJE, ERTEKBEN, IDEZETT, KESZ };
    // Files the value begun at ertekKezdete and moves to the next column.
    void ErtekVege();

    Tabla& tabla;
    Allapot allapot = Allapot::SOR_ELEJE;
    int oszlop = 0;
    std::size_t ertekKezdete = 0;
};

#endif  // NATJOIN_TABLE_TABLA_EPITO_H_
