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
// ends on it with nothing but spaces after its ")"; the rest follows as the
// raw bytes of the block's data lines (Nyers, NyersKarakter) or as text
// characters (Karakter), then Vege.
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
    // The next character of the text.
    void Karakter(char c);
    // The text is over.
    void Vege();

    // The same from the raw bytes of the block's data lines, doing the
    // loader's part too: a space outside quotes is dropped, a line feed
    // becomes a space, and a line feed right after one (`elozoSorvege`
    // tells whether the byte before was one) makes a blank line, which adds
    // a space more and ends the block. Stops at the end, at a carriage
    // return (for the caller to read as text mode does), or after the blank
    // line's line feed (`blokkVege` set); returns where.
    const char* Nyers(const char* p, const char* vege, bool& elozoSorvege, bool& blokkVege);
    // One character of the data lines (a carriage return read as text mode
    // does: a line feed or itself), as Nyers would take it.
    void NyersKarakter(char c, bool& elozoSorvege, bool& blokkVege);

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
