// Loading the input file into a Relacio, and finding a loaded table by name.
#include "relation/relacio.h"

#include <utility>

#include "relation/betolto.h"
#include "relation/eredmeny_iro.h"
#include "relation/hiba_reszletek.h"
#include "relation/join/nyelok.h"
#include "relation/uzenetek.h"
#include "rendszer/atmeneti_fajl.h"
#include "rendszer/bemeneti_fajl.h"
#include "rendszer/elolvaso.h"
#include "rendszer/haladas.h"
#include "rendszer/keret.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/memoria.h"
#include "rendszer/vegzetes.h"

namespace {

// The input read piece by piece (read ahead) while its copy goes where
// `bajtok` says.
struct MasoltBemenet {
    Elolvaso* olvaso;
    const BemenetBajtjai* bajtok;
    const Keret* keret;
};

// The next piece (a DarabForras). Once the copy could not be written into
// the output file, the run can only end on an error; the input is still read
// up to the end it was known to have, so that an error of the input there is
// reported first, as it would be without the failure. Past that end (an
// input that may never end: a pipe, a device) the failed write ends the run
// at once.
bool MasolvaOlvas(void* forras, const char** eleje, std::size_t* hossz) {
    MasoltBemenet& bemenet = *static_cast<MasoltBemenet*>(forras);
    const bool van = Elolvaso::Darab(bemenet.olvaso, eleje, hossz);
    const Elolvaso::Allapot& allapot = bemenet.olvaso->Utolso();
    if (allapot.sajatHibas) AtmenetiHiba(allapot.sajatHibakod, false, *bemenet.keret);
    if (van && allapot.ismertVegenTul) KimenetIrasiHiba(*bemenet.bajtok->Masolat());
    return van;
}

}  // namespace

Relacio::Relacio(const std::string& fajlnev)
    : keret(MemoriaKeret()), bemenet(nullptr, keret.BemenetMasolat()) {
    BemenetiFajl fajl;
    if (!fajl.Megnyit(fajlnev)) {
        Vegzetes(FAJL_MEGNYITAS_HIBA,
                 "cannot open the input file \"" + fajlnev + "\": " + RendszerOka(fajl.Hibakod()));
    }
    Betolt(fajl);
}

Relacio::Relacio(BemenetiFajl& fajl, KimenetiFajl* kimenet, const Keret& keret)
    : keret(keret),
      bemenet(kimenet != nullptr && kimenet->Nyitva() && !kimenet->Kozvetlen() ? kimenet : nullptr,
              keret.BemenetMasolat()),
      kimenet(kimenet) {
    Betolt(fajl);
}

Relacio::~Relacio() = default;

void Relacio::Betolt(BemenetiFajl& fajl) {
    fajl.MasolatotBeallit(&bemenet);
    // The input is read ahead while its pieces are parsed; what the file and
    // its copy were is seen through the pieces, and the file itself only once
    // the reading is done.
    Elolvaso olvaso(fajl, bemenet);
    MasoltBemenet forras{&olvaso, &bemenet, &keret};
    Betolto betolto(&MasolvaOlvas, &forras);
    if (!betolto.FejlecetOlvas(joinTablak)) {
        olvaso.Befejez();
        if (fajl.Hibas()) {
            Vegzetes(FAJL_MEGNYITAS_HIBA, "cannot read the input file \"" + fajl.Nev() +
                                              "\": " + RendszerOka(fajl.Hibakod()));
        }
        Vegzetes(HELYTELEN_JOIN, JoinFejlecHibaja(betolto));
    }
    // The tables hold their values while those take at most half the budget
    // in all; past that, a table whose input's copy lies in a file drops
    // them, to read them again from there. Once the copy could not be
    // written, the run can only end on an error: the rest of the input is
    // read for its own errors alone, and holds nothing.
    const std::uint64_t tablakKerete = keret.Tablak();
    std::uint64_t foglalt = 0;
    auto lustaLehet = [](void* elolvaso) {
        return static_cast<Elolvaso*>(elolvaso)->Utolso().fajlban;
    };
    while (true) {
        Tabla tabla;
        const std::uint64_t szabad =
            tablakKerete > foglalt && olvaso.Utolso().megvan ? tablakKerete - foglalt : 0;
        TablaEpito epito(tabla, szabad, lustaLehet, &olvaso);
        if (!betolto.KovetkezoTabla(epito)) break;
        if (tabla.Lusta()) tabla.BlokkHelyetBeallit(betolto.BlokkHelye());
        foglalt += tabla.Koltseg();
        tablak.Betesz(std::move(tabla));
        ++tablakSzama;
    }
    olvaso.Befejez();
    if (fajl.Hibas()) {
        Vegzetes(FAJL_MEGNYITAS_HIBA, "cannot read the input file \"" + fajl.Nev() +
                                          "\": " + RendszerOka(fajl.Hibakod()));
    }
    if (!bemenet.Lezar()) AtmenetiHiba(bemenet.Sajat()->Hibakod(), false, keret);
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
    const int utolso = tablakSzama - 1;
    if (!fuggo && utolso >= 0) Ellenoriz(utolso, false);
    EredmenyIro iro(kimenetNev, bemenet, keret, kimenet);
    if (fuggo) {
        iro.Fejlec(FejlecSzoveg("result", eredmenyAttribok, eredmenyTipusok));
        // B's rows that pair several times each are put together once.
        std::unique_ptr<BSzovegek> bSzovegek;
        if (fuggo->menet->BIsmetlodik()) {
            bSzovegek.reset(new BSzovegek(*fuggo->menet->EgyResz(), *fuggo->sema));
        }
        IroNyelo nyelo(iro.Kimenet(), *fuggo->sema, bSzovegek.get(), GyujtesKerete(keret.Osszes()));
        const MenetHiba hiba = fuggo->menet->Futtat(nyelo, EREDMENY_IRASA);
        if (hiba.fajta == MenetHiba::Fajta::KIMENET_IRAS) iro.IrasiHiba();
        if (hiba) MenetHibaja(hiba, fuggo->neve);
    } else if (utolso >= 0) {
        const Tabla& tabla = tablak.LekerdezRef(utolso);
        iro.Fejlec(FejlecSzoveg(tabla.getNev(), tabla.Attrib(), tabla.getTipus()));
        const MenetHiba hiba = iro.TablatIr(*Forras(utolso), tabla.getOszlopokSzama());
        if (hiba) MenetHibaja(hiba, "writing the output");
    }
    iro.Lezar();
}
