// Loading the input file into a Relacio, and finding a loaded table by name.
#include "relation/relacio.h"

#include <utility>

#include "relation/betolto.h"
#include "relation/eredmeny_iro.h"
#include "relation/hiba_reszletek.h"
#include "relation/uzenetek.h"
#include "rendszer/bemeneti_fajl.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/vegzetes.h"

Relacio::Relacio(const std::string& fajlnev) {
    BemenetiFajl fajl;
    if (!fajl.Megnyit(fajlnev)) {
        Vegzetes(FAJL_MEGNYITAS_HIBA,
                 "cannot open the input file \"" + fajlnev + "\": " + RendszerOka(fajl.Hibakod()));
    }
    Betolt(fajl);
}

Relacio::Relacio(BemenetiFajl& fajl, KimenetiFajl* masolat) : bemenet(masolat) { Betolt(fajl); }

Relacio::~Relacio() = default;

void Relacio::Betolt(BemenetiFajl& fajl) {
    fajl.MasolatotBeallit(&bemenet);
    Betolto betolto(&BemenetiFajl::Darab, &fajl);
    if (!betolto.FejlecetOlvas(joinTablak)) {
        if (fajl.Hibas()) {
            Vegzetes(FAJL_MEGNYITAS_HIBA, "cannot read the input file \"" + fajl.Nev() +
                                              "\": " + RendszerOka(fajl.Hibakod()));
        }
        Vegzetes(HELYTELEN_JOIN, JoinFejlecHibaja(betolto));
    }
    while (true) {
        Tabla tabla;
        if (!betolto.KovetkezoTabla(tabla)) break;
        tablak.Betesz(std::move(tabla));
        ++tablakSzama;
    }
    if (fajl.Hibas()) {
        Vegzetes(FAJL_MEGNYITAS_HIBA, "cannot read the input file \"" + fajl.Nev() +
                                          "\": " + RendszerOka(fajl.Hibakod()));
    }
    bemenetiTablak = tablakSzama;
    ellenorzott.reset(new bool[std::size_t(bemenetiTablak) + 1]());
    int i = 0;
    tablak.Bejar([&](const Tabla& tabla) { nevIndex.Betesz(&tabla.NevSzoveg(), i++); });
}

int Relacio::TablaSzam(const std::string& nev) const {
    // Every table after the input's is a result of the join, named "result",
    // and only the last of them is kept: it is the last match of that name.
    if (tablakSzama > bemenetiTablak && nev == "result") return tablakSzama - 1;
    const int* talalat = nevIndex.Keres(nev);
    return talalat == nullptr ? -100 : *talalat;
}

void Relacio::Ellenoriz(int pozicio, bool semaIs) {
    if (pozicio < bemenetiTablak) {
        if (ellenorzott[pozicio]) return;
        if (semaIs) ellenorzott[pozicio] = true;
    } else if (!eredmenySzovegbol) {
        return;
    }
    TablatEllenoriz(tablak.LekerdezRef(pozicio), Blokkja(pozicio), semaIs, bemenet);
}

void Relacio::EredmenytFajlbaIr(const std::string& bemenetNev, const std::string& kimenetNev) {
    (void)bemenetNev;  // the input's bytes were kept: it is not read again
    const Tabla* utolso = nullptr;
    if (!fuggo && tablakSzama > 0) {
        Ellenoriz(tablakSzama - 1, false);
        utolso = &tablak.LekerdezRef(tablakSzama - 1);
    }
    const std::string fejlec =
        fuggo ? FejlecSzoveg("result", eredmenyAttribok, eredmenyTipusok) : std::string();
    EredmenytIr(kimenetNev, bemenet, fejlec, fuggo ? fuggo->terv.get() : nullptr, utolso);
}
