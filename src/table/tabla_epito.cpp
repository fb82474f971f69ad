#include "table/tabla_epito.h"


bool TablaEpito::Fejlec(const std::string& szoveg) {
    std::size_t p = 0;
    Tabla uj;
    if (!uj.FejlecetElemez(szoveg, p)) return false;
    while (p < szoveg.size() && szoveg[p] == ' ') ++p;
    if (p != szoveg.size()) return false;
    tabla = std::move(uj);
    tabla.vegek.Foglal(0);
    return true;
}

void TablaEpito::ErtekVege() {
    const std::size_t vege = tabla.ertekek.Hossz();
    tabla.vegek.Betesz(vege);
    if (vege == ertekKezdete || tabla.ertekek.Adat()[ertekKezdete] != '\'')
        ++tabla.szamDarab[oszlop];
    if (++oszlop < tabla.oszlopokSzama) {
        allapot = Allapot::ERTEK_ELEJE;
        return;
    }
    tabla.SortLezar();
    oszlop = 0;
    allapot = Allapot::SOR_ELEJE;
}

// The states follow the parse of a whole text: a row begins after its spaces
// (a bar there ends the data); a value ends at a comma or a space outside
// quotes, which is dropped; every quote opens or closes a quoted part, in
// which commas and spaces belong to the value.
void TablaEpito::Karakter(char c) {
    switch (allapot) {
        case Allapot::KESZ:
            return;
        case Allapot::SOR_ELEJE:
            if (c == ' ') return;
            if (c == '|') {
                tabla.teljes = true;
                allapot = Allapot::KESZ;
                return;
            }
            [[fallthrough]];
        case Allapot::ERTEK_ELEJE:
            ertekKezdete = tabla.ertekek.Hossz();
            [[fallthrough]];
        case Allapot::ERTEKBEN:
            if (c == ',' || c == ' ') {
                ErtekVege();
                return;
            }
            tabla.ertekek.Hozzaad(c);
            allapot = c == '\'' ? Allapot::IDEZETT : Allapot::ERTEKBEN;
            return;
        case Allapot::IDEZETT:
            tabla.ertekek.Hozzaad(c);
            if (c == '\'') allapot = Allapot::ERTEKBEN;
            return;
    }
}

void TablaEpito::Vege() {
    // A text that ends inside a row: the value begun is not filed.
    if (allapot != Allapot::KESZ) tabla.ertekek.Levag(tabla.vegek[tabla.vegek.Ertekek()]);
    tabla.ertekek.Zsugorit();
}

namespace {

// The bytes that end a run: outside quotes, and inside them.
struct Megallok {
    bool kint[256] = {};
    bool bent[256] = {};
    Megallok() {
        for (unsigned char c : {' ', ',', '\'', '\n', '\r'}) kint[c] = true;
        for (unsigned char c : {'\'', '\n', '\r'}) bent[c] = true;
    }
};
const Megallok kMegallok;

}  // namespace

void TablaEpito::NyersKarakter(char c, bool& elozoSorvege, bool& blokkVege) {
    if (c == '\n') {
        if (elozoSorvege) {
            Karakter(' ');
            blokkVege = true;
        }
        Karakter(' ');
        elozoSorvege = true;
        return;
    }
    elozoSorvege = false;
    if (c == ' ' && allapot != Allapot::IDEZETT) return;
    Karakter(c);
}

const char* TablaEpito::Nyers(const char* p, const char* vege, bool& elozoSorvege,
                              bool& blokkVege) {
    while (p != vege) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\r') return p;
        if (c == '\n' || allapot == Allapot::KESZ) {
            // After the data ended only a blank line matters.
            NyersKarakter(static_cast<char>(c), elozoSorvege, blokkVege);
            ++p;
            if (blokkVege) return p;
            continue;
        }
        elozoSorvege = false;
        const bool(&megallok)[256] = allapot == Allapot::IDEZETT ? kMegallok.bent : kMegallok.kint;
        if (allapot == Allapot::ERTEKBEN || allapot == Allapot::IDEZETT) {
            const char* q = p;
            while (q != vege && !megallok[static_cast<unsigned char>(*q)]) ++q;
            if (q != p) {
                tabla.ertekek.Hozzaad(p, static_cast<std::size_t>(q - p));
                p = q;
                continue;
            }
        }
        // A quote, a comma, a space, or the first byte of a value.
        if (c != ' ' || allapot == Allapot::IDEZETT) Karakter(static_cast<char>(c));
        ++p;
    }
    return p;
}
