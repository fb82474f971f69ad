// The schema of a pair's result: common attributes, result attributes and
// result types. Names are counted into a bag and read back from its rendering.
#include <memory>

#include "containers/zsak.h"
#include "relation/relacio.h"

namespace {

// Puts every space-separated word of `szoveg` into `zsak`.
void SzavakatSzamol(const std::string& szoveg, Zsak& zsak) {
    const std::size_t n = szoveg.size();
    std::size_t p = 0;
    while (p < n) {
        while (p < n && szoveg[p] == ' ') ++p;
        const std::size_t kezdet = p;
        while (p < n && szoveg[p] != ' ') ++p;
        zsak.Betesz(szoveg.substr(kezdet, p - kezdet));
    }
}

// Reads a word-list text up to its first '|' and hands each word to `atvesz`.
// A word is handed over when a run of spaces ends it.
template <typename Atvevo>
void SzolistatOlvas(const std::string& szoveg, Atvevo atvesz) {
    const std::size_t n = szoveg.size();
    std::size_t p = 0;
    while (p < n && szoveg[p] == ' ') ++p;
    std::string szo;
    while (p < n && szoveg[p] != '|') {
        if (szoveg[p] != ' ') {
            szo += szoveg[p++];
            continue;
        }
        while (p < n && szoveg[p] == ' ') ++p;
        atvesz(szo);
        szo.clear();
    }
}

std::string ParNevei(const Tabla& a, const Tabla& b) {
    return " " + a.getAttrib() + " " + b.getAttrib();
}

}  // namespace

std::string Relacio::AzonosAttrib(int a, int b) {
    Zsak zsak;
    SzavakatSzamol(ParNevei(tablak.LekerdezRef(a), tablak.LekerdezRef(b)), zsak);
    std::string kozosek = zsak.Elemek(2);
    SzolistatOlvas(kozosek + " |", [this](const std::string& szo) {
        if (szo != "-1") azonosAttribok.Betesz(szo);
    });
    return kozosek;
}

std::string Relacio::EredmenyAttrib(int a, int b) {
    Zsak zsak;
    SzavakatSzamol(ParNevei(tablak.LekerdezRef(a), tablak.LekerdezRef(b)), zsak);
    std::string mind = zsak.Elemek();
    SzolistatOlvas(mind + " |", [this](const std::string& szo) { eredmenyAttribok.Betesz(szo); });
    return mind;
}

void Relacio::EredmenyTipus(int a, int b, int c) {
    const Tabla& tablaB = tablak.LekerdezRef(b);
    const Tabla& tablaC = tablak.LekerdezRef(c);
    eredmenyTipusok = tablak.LekerdezRef(a).getTipus();

    const int oszlopokB = tablaB.getOszlopokSzama();
    std::unique_ptr<bool[]> kihagy(new bool[oszlopokB > 0 ? oszlopokB : 1]());
    for (int i = 0; i < azonosAttribok.Elemszam(); ++i) {
        int pozicio = tablaC.OszlopIndex(azonosAttribok.LekerdezRef(i));
        if (pozicio >= 0 && pozicio < oszlopokB) kihagy[pozicio] = true;
    }
    for (int j = 0; j < oszlopokB; ++j) {
        if (!kihagy[j]) eredmenyTipusok.Betesz(tablaB.TipusSzoveg(j));
    }
}

std::string Relacio::ElemetLekerdez(int tabla, int sor, int oszlop) const {
    return tablak.LekerdezRef(tabla).ElemetKerdez(sor, oszlop);
}
