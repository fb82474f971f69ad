#include "relation/betoltes/betolto.h"

#include <utility>

#include "table/tabla_epito.h"

bool Betolto::FejlecetOlvas(Lista<std::string>& nevek) {
    const int VEGE = SzovegOlvaso::VEGE;
    // Everything up to the first '(' is ignored; then names separated by ','
    // up to ')', every space inside a name dropped.
    auto lep = [this] {
        if (c != VEGE) utolsoSorvege = c == '\n';
        return Lep();
    };
    c = olvaso.Kovetkezo();
    while (c != '(' && c != VEGE) lep();
    if (c == VEGE) return false;
    nyitoSora = Sor();
    lep();
    while (c != ')') {
        while (c == ' ') lep();
        std::string nev;
        while (c != ',' && c != ')' && c != VEGE) {
            if (c != ' ') nev += static_cast<char>(c);
            lep();
        }
        if (c == VEGE) return false;
        nevek.Betesz(std::move(nev));
        if (c == ',') lep();
    }
    // The first character after the line feeds that follow ")" begins the
    // first block, even on the join header's own line.
    do {
        lep();
        if (c == '\n') fejlecUtanSorvege = true;
    } while (c == '\n');
    return true;
}

bool Betolto::BlokkotKezd() {
    if (c == SzovegOlvaso::VEGE) return false;
    blokkSora = Sor();
    blokkHelye = olvaso.Karakterek() - 1;  // `c` is taken already, and is never a CR LF
    blokkSorKozben = elsoBlokk && !fejlecUtanSorvege;
    fejlecUres = false;
    elsoBlokk = false;
    return true;
}

bool Betolto::KovetkezoTabla(Tabla& tabla) {
    TablaEpito epito(tabla);
    return KovetkezoBlokk(epito);
}

bool Betolto::KovetkezoBlokk(std::string& szoveg) {
    szoveg.clear();
    if (!BlokkotKezd()) return false;
    // The lines of the block alone: every character they give is written down.
    BlokkSorai sorok;
    auto ki = [&szoveg](char k) { szoveg += k; };
    while (c != SzovegOlvaso::VEGE) {
        sorok.Karakter(static_cast<char>(c), ki);
        Lep();
        if (sorok.Vege()) break;
    }
    while (c == '\n') Lep();
    szoveg += BlokkSorai::ZARAS;
    return true;
}
