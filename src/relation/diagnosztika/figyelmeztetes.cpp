#include "relation/diagnosztika/figyelmeztetes.h"

#include <memory>

#include "containers/szoveg_index.h"
#include "relation/betoltes/szoveg_olvaso.h"
#include "relation/diagnosztika/hiba_reszletek.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/lathato.h"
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

namespace {

// The first pair of an attribute of `a` and one of `b` whose names differ,
// but only by bytes that do not show (a no-break space before a name):
// "\"\xC2\xA0dept\" and \"dept\" differ only by a no-break space (U+00A0)";
// "" for none. `b`'s names are matched in order, the first one winning.
std::string LathatatlanKulonbseg(const Tabla& a, const Tabla& b) {
    const int oszlopokB = b.getOszlopokSzama();
    std::unique_ptr<std::string[]> latszoB(new std::string[std::size_t(oszlopokB)]);
    SzovegIndex<int> indexB;
    for (int o = oszlopokB - 1; o >= 0; --o) {
        latszoB[o] = LathatatlanNelkul(b.AttribNev(o));
        indexB.Betesz(&latszoB[o], o);
    }
    for (int o = 0; o < a.getOszlopokSzama(); ++o) {
        const std::string& nevA = a.AttribNev(o);
        const int* parja = indexB.Keres(LathatatlanNelkul(nevA));
        if (parja == nullptr || b.AttribNev(*parja) == nevA) continue;
        const std::string& nevB = b.AttribNev(*parja);
        return Idezve(nevA) + " and " + Idezve(nevB) + " differ only by " +
               LathatatlanokLeirasa(nevA + nevB);
    }
    return "";
}

// The first attribute of `a` whose name is one of b's but for case, for the
// warning of a pass without common attributes; "" for none.
std::string KisbetusKulonbseg(const Tabla& a, const Tabla& b) {
    const int oszlopokB = b.getOszlopokSzama();
    std::unique_ptr<std::string[]> kisbetusB(new std::string[std::size_t(oszlopokB)]);
    SzovegIndex<int> indexB;
    for (int o = oszlopokB - 1; o >= 0; --o) {
        kisbetusB[o] = KisBetus(b.AttribNev(o));
        indexB.Betesz(&kisbetusB[o], o);
    }
    for (int o = 0; o < a.getOszlopokSzama(); ++o) {
        if (const int* parja = indexB.Keres(KisBetus(a.AttribNev(o)))) {
            return Idezve(a.AttribNev(o)) + " and " + Idezve(b.AttribNev(*parja)) +
                   " differ in case";
        }
    }
    return "";
}

}  // namespace

std::string MenetFigyelmeztetes(const Tabla& a, const Tabla& b, bool vanKozos) {
    return MenetFigyelmeztetes(a, b, vanKozos, Idezve(a.NevSzoveg()), Idezve(b.NevSzoveg()));
}

std::string MenetFigyelmeztetes(const Tabla& a, const Tabla& b, bool vanKozos,
                                const std::string& aNeve, const std::string& bNeve) {
    const std::string lathatatlan = LathatatlanKulonbseg(a, b);
    if (vanKozos) {
        if (lathatatlan.empty()) return "";
        return aNeve + " and " + bNeve +
               " are not joined on attributes whose names look alike: " + lathatatlan;
    }
    const unsigned long long sorokA = static_cast<unsigned long long>(a.getSorokSzama());
    const unsigned long long sorokB = static_cast<unsigned long long>(b.getSorokSzama());
    std::string szoveg =
        aNeve + " and " + bNeve + " have no attribute in common, so every pair of rows is kept (" +
        std::to_string(sorokA) + " x " + std::to_string(sorokB) + " = " +
        std::to_string(sorokA * sorokB) + (sorokA * sorokB == 1 ? " row)" : " rows)");
    const std::string kulonbseg = !lathatatlan.empty() ? lathatatlan : KisbetusKulonbseg(a, b);
    if (!kulonbseg.empty()) szoveg += "; " + kulonbseg;
    return szoveg;
}

void MenetFigyelmeztet(const Tabla& a, const Tabla& b, bool vanKozos) {
    const std::string szoveg = MenetFigyelmeztetes(a, b, vanKozos);
    if (!szoveg.empty()) Figyelmeztet(szoveg);
}
