#include "relation/betolto.h"

#include <utility>

#include "table/tabla_epito.h"

bool Betolto::FejlecetOlvas(Lista<std::string>& nevek) {
    const int VEGE = SzovegOlvaso::VEGE;
    // Everything up to the first '(' is ignored; then names separated by ','
    // up to ')', every space inside a name dropped.
    do {
        c = olvaso.Kovetkezo();
    } while (c != '(' && c != VEGE);
    if (c == VEGE) return false;
    c = olvaso.Kovetkezo();
    while (c != ')') {
        while (c == ' ') c = olvaso.Kovetkezo();
        std::string nev;
        while (c != ',' && c != ')' && c != VEGE) {
            if (c != ' ') nev += static_cast<char>(c);
            c = olvaso.Kovetkezo();
        }
        if (c == VEGE) return false;
        nevek.Betesz(std::move(nev));
        if (c == ',') c = olvaso.Kovetkezo();
    }
    do {
        c = olvaso.Kovetkezo();
    } while (c == '\n');
    return true;
}

namespace {

// The characters that end a run of plainly copied ones: in the header line
// only the line feed; inside quotes also the single quote; in the rest of a
// data line also the space.
struct Megallok {
    bool fejlec[256] = {};
    bool idezett[256] = {};
    bool adat[256] = {};
    Megallok() {
        // A CR stops every run: it may belong to a CR LF line end.
        fejlec[static_cast<unsigned char>('\r')] = true;
        idezett[static_cast<unsigned char>('\r')] = true;
        adat[static_cast<unsigned char>('\r')] = true;
        fejlec[static_cast<unsigned char>('\n')] = true;
        idezett[static_cast<unsigned char>('\n')] = true;
        idezett[static_cast<unsigned char>('\'')] = true;
        adat[static_cast<unsigned char>('\n')] = true;
        adat[static_cast<unsigned char>('\'')] = true;
        adat[static_cast<unsigned char>(' ')] = true;
    }
};
const Megallok kMegallok;

}  // namespace

void Betolto::Bovit(std::string& szoveg) const {
    // A block's text is at most a little longer than the rest of the input:
    // a block that outgrows its first room gets that much at once, instead
    // of growing step by step. Small blocks never ask for it.
    const std::size_t maradek = olvaso.Maradek();
    std::size_t uj = szoveg.size() + maradek + maradek / 8 + 2 * kTartalek;
    if (uj < 2 * szoveg.capacity()) uj = 2 * szoveg.capacity();
    szoveg.reserve(uj);
}

bool Betolto::BlokkotKezd() {
    if (c == SzovegOlvaso::VEGE) return false;
    if (sorvegek != nullptr) {
        sorvegek->Delete();
        blokkKezdete = olvaso.Olvasott() - 1;  // the block's first character is never a CR LF
    }
    return true;
}

void Betolto::FejlecSor(std::string& szoveg) {
    if (szoveg.capacity() < kTartalek) szoveg.reserve(kTartalek);
    // The first line of a block is its header and keeps its spaces.
    while (c != SzovegOlvaso::VEGE) {
        szoveg += static_cast<char>(c);
        c = olvaso.Futam(szoveg, kMegallok.fejlec);
        if (c == '\n') {
            if (sorvegek != nullptr) sorvegek->Betesz(szoveg.size());
            if (szoveg.capacity() - szoveg.size() < kTartalek) Bovit(szoveg);
            szoveg += ' ';
            return;
        }
    }
}

// Appends the text of a block's data lines to `szoveg`: a space survives
// only inside single quotes, every line feed becomes one space, and the one
// that makes a blank line adds a second space and ends the block; " | "
// closes the text.
void Betolto::AdatSorok(std::string& szoveg) {
    bool idezojelben = false;
    bool uresSor = false;
    while (!uresSor && c != SzovegOlvaso::VEGE) {
        if (c == ' ') {
            if (idezojelben) szoveg += ' ';
        } else if (c != '\n') {
            szoveg += static_cast<char>(c);
            if (c == '\'') idezojelben = !idezojelben;
        }
        // The characters that need no rule of their own are copied as a run;
        // the character before n is then the run's last, never a line feed.
        const std::size_t elotte = szoveg.size();
        const int n = c == '\n'
                          ? olvaso.Kovetkezo()
                          : olvaso.Futam(szoveg, idezojelben ? kMegallok.idezett : kMegallok.adat);
        if (szoveg.size() != elotte) c = 'x';
        if (n == '\n' && sorvegek != nullptr) sorvegek->Betesz(szoveg.size());
        if (n == '\n' && szoveg.capacity() - szoveg.size() < kTartalek) Bovit(szoveg);
        if (n == '\n' && c == '\n') {
            szoveg += ' ';
            uresSor = true;
        }
        if (n == '\n') szoveg += ' ';
        c = n;
    }
    while (c == '\n') c = olvaso.Kovetkezo();
    szoveg += " | ";
}

bool Betolto::KovetkezoTabla(std::string& szoveg) {
    szoveg.clear();
    if (!BlokkotKezd()) return false;
    FejlecSor(szoveg);
    AdatSorok(szoveg);
    return true;
}

bool Betolto::KovetkezoTabla(Tabla& tabla) {
    if (!BlokkotKezd()) return false;
    fejlec.clear();
    FejlecSor(fejlec);
    TablaEpito epito(tabla);
    if (epito.Fejlec(fejlec)) {
        // The data lines go into the table from the bytes as read; the
        // loader's rules for them are the builder's too (TablaEpito::Nyers).
        if (c == '\n') {
            bool elozoSorvege = true;
            bool blokkVege = false;
            while (!blokkVege) {
                const char* eleje = nullptr;
                const char* vege = nullptr;
                if (!olvaso.Nyers(eleje, vege)) {
                    c = SzovegOlvaso::VEGE;
                    break;
                }
                const char* hol = epito.Nyers(eleje, vege, elozoSorvege, blokkVege);
                olvaso.Atlep(hol);
                if (!blokkVege && hol != vege) {
                    // A CR: read as text mode does.
                    epito.NyersKarakter(static_cast<char>(olvaso.Kovetkezo()), elozoSorvege,
                                        blokkVege);
                }
            }
        }
        while (c == '\n') c = olvaso.Kovetkezo();
        epito.Karakter(' ');
        epito.Karakter('|');
        epito.Karakter(' ');
        epito.Vege();
    } else {
        // A header that goes on past its first line: the text is parsed whole.
        AdatSorok(fejlec);
        tabla.TablatKeszit(fejlec);
    }
    if (fejlec.capacity() > (std::size_t(1) << 20)) std::string().swap(fejlec);
    return true;
}
