#include "relation/figyelmeztetes.h"

#include <memory>

#include "containers/szoveg_index.h"
#include "relation/hiba_reszletek.h"
#include "relation/szoveg_olvaso.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/vegzetes.h"

namespace {

// Whether the first name of the join line was written as words with spaces
// between them, which the join line drops: "join(A B)" is the one name "AB"
// (a line end between them stays in the name).
// The line is read again as Betolto::FejlecetOlvas reads it: the names begin
// after the first "(" and the first one ends at a "," or the ")".
bool SzavakbolAll(const BemenetBajtjai& bemenet) {
    BemenetBajtjai::Olvaso darabok(bemenet);
    SzovegOlvaso olvaso(&BemenetBajtjai::Olvaso::Darab, &darabok, false);
    int c = olvaso.Kovetkezo();
    while (c != '(' && c != SzovegOlvaso::VEGE) c = olvaso.Kovetkezo();
    bool betu = false;    // a character of the name came
    bool szokoz = false;  // and a space after it
    for (c = olvaso.Kovetkezo(); c != ',' && c != ')' && c != SzovegOlvaso::VEGE;
         c = olvaso.Kovetkezo()) {
        if (c == ' ') {
            szokoz = betu;
        } else {
            if (szokoz) return true;
            betu = true;
        }
    }
    return false;
}

}  // namespace

std::string KevesNevFigyelmeztetes(const Lista<std::string>& nevek, const Lista<Tabla>& tablak,
                                   const BemenetBajtjai& bemenet) {
    if (nevek.Elemszam() >= 2) return "";
    const int darab = tablak.Elemszam();
    const std::string nev = nevek.Elemszam() == 1 ? nevek.Lekerdez(0) : std::string();
    if (darab > 0 && nevek.Elemszam() == 1 && tablak.LekerdezRef(darab - 1).NevSzoveg() == nev) {
        return "";
    }
    const std::string mi = nev.empty() ? std::string("the join line names no table")
                                       : "the join line names one table, " + Idezve(nev);
    if (!nev.empty() && (nev.find(';') != std::string::npos || SzavakbolAll(bemenet))) {
        return mi + ": nothing is joined; separate names with commas";
    }
    if (darab == 0) return mi + ", and the file holds none: the output is the input's copy alone";
    return mi + ": nothing is joined, and the file's last table, " +
           Idezve(tablak.LekerdezRef(darab - 1).NevSzoveg()) + ", is written as the result";
}

void KevesNevFigyelmeztet(const Lista<std::string>& nevek, const Lista<Tabla>& tablak,
                          const BemenetBajtjai& bemenet) {
    const std::string szoveg = KevesNevFigyelmeztetes(nevek, tablak, bemenet);
    if (!szoveg.empty()) Figyelmeztet(szoveg);
}

std::string KozosNelkulFigyelmeztetes(const Tabla& a, const Tabla& b) {
    return KozosNelkulFigyelmeztetes(a, b, Idezve(a.NevSzoveg()), Idezve(b.NevSzoveg()));
}

std::string KozosNelkulFigyelmeztetes(const Tabla& a, const Tabla& b, const std::string& aNeve,
                                      const std::string& bNeve) {
    const unsigned long long sorokA = static_cast<unsigned long long>(a.getSorokSzama());
    const unsigned long long sorokB = static_cast<unsigned long long>(b.getSorokSzama());
    std::string szoveg =
        aNeve + " and " + bNeve + " have no attribute in common, so every pair of rows is kept (" +
        std::to_string(sorokA) + " x " + std::to_string(sorokB) + " = " +
        std::to_string(sorokA * sorokB) + (sorokA * sorokB == 1 ? " row)" : " rows)");
    // The first attribute of `a` whose name is one of b's but for case.
    const int oszlopokB = b.getOszlopokSzama();
    std::unique_ptr<std::string[]> kisbetusB(new std::string[std::size_t(oszlopokB)]);
    SzovegIndex<int> indexB;
    for (int o = oszlopokB - 1; o >= 0; --o) {
        kisbetusB[o] = KisBetus(b.AttribNev(o));
        indexB.Betesz(&kisbetusB[o], o);
    }
    for (int o = 0; o < a.getOszlopokSzama(); ++o) {
        if (const int* parja = indexB.Keres(KisBetus(a.AttribNev(o)))) {
            szoveg += "; " + Idezve(a.AttribNev(o)) + " and " + Idezve(b.AttribNev(*parja)) +
                      " differ in case";
            break;
        }
    }
    return szoveg;
}

void KozosNelkulFigyelmeztet(const Tabla& a, const Tabla& b) {
    Figyelmeztet(KozosNelkulFigyelmeztetes(a, b));
}
