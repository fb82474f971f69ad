// Relacio: the input loaded into its tables, the natural join of the tables
// named in the join header, pass by pass, and the final table written.
#include "relation/relacio.h"

#include <memory>
#include <utility>

#include "containers/zsak.h"
#include "relation/betoltes/betolto.h"
#include "relation/diagnosztika/figyelmeztetes.h"
#include "relation/diagnosztika/hiba_reszletek.h"
#include "relation/diagnosztika/uzenetek.h"
#include "relation/iro/eredmeny_iro.h"
#include "relation/join/join_menet.h"
#include "relation/join/nyelok.h"
#include "rendszer/atmeneti_fajl.h"
#include "rendszer/bemeneti_fajl.h"
#include "rendszer/elolvaso.h"
#include "rendszer/haladas.h"
#include "rendszer/keret.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/memoria.h"
#include "rendszer/vegzetes.h"

// ---- Loading, and finding a loaded table by name ----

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

// ---- The schema of a pair's result ----
//
// The schema of a pair's result: common attributes, result attributes and
// result types. Names are counted into a bag and read back from its rendering.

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

// ---- The join ----
//
// The natural join of the tables named in the join header, pass by pass.
//
// A pass gives the table that pairing every row of A with every row of B,
// keeping the pairs that agree on the common attributes, writing the kept
// pairs as a result table text and parsing it back would give. The pairs come
// from one engine (JoinMenet) whatever the tables' sizes, and go to one of its
// sinks: the writer for the last pass, a stored result for the others. The
// result is built from the cells themselves: each cell of a parsed table ends
// where a separator stands outside quotes, so parsing such cells back gives
// the same cells. Two effects of parsing back are kept: a one-column row
// whose only cell is empty reads back as no row (SorEltunik), and a header
// whose type texts do not read back as themselves (MenetSema::Pontos) sends
// the pass down the text path, where the text is written and parsed after
// all.
//
// A stored result of input tables (or of such results) keeps only the rows it
// pairs (ParNezet). The last pass is left pending: the writer streams its
// rows.

namespace {

// The most tables a stored result keeps as row numbers.
constexpr int PAR_FORRASOK = 16;

std::string MenetNeve(int menet, const std::string& a, const std::string& b) {
    return "join pass " + std::to_string(menet + 1) + " (\"" + a + "\" with \"" + b + "\")";
}

// The result's header text: a's columns, then b's kept ones.
std::string EredmenyFejlec(const Tabla& a, const Tabla& b, const MenetSema& sema) {
    std::string szoveg = "result(";
    auto oszlop = [&](const Tabla& t, int o) {
        if (szoveg.size() > 7) szoveg += ", ";
        szoveg += t.AttribNev(o);
        szoveg += ' ';
        szoveg += t.TipusSzoveg(o);
    };
    for (int o = 0; o < a.getOszlopokSzama(); ++o) oszlop(a, o);
    for (int k = 0; k < sema.Marado(); ++k) oszlop(b, sema.MaradoB()[k]);
    return szoveg + ")";
}

}  // namespace

std::unique_ptr<SorForras> Relacio::Forras(int pozicio) {
    KiirtSorok* sorok =
        pozicio == tablakSzama - 1 && pozicio >= bemenetiTablak ? kiirt.get() : nullptr;
    return std::unique_ptr<SorForras>(
        new SorForras(tablak.LekerdezRef(pozicio), bemenetSorai, sorok));
}

void Relacio::MenetHibaja(const MenetHiba& hiba, const std::string& menet) const {
    switch (hiba.fajta) {
        case MenetHiba::Fajta::ATMENETI_IRAS:
            AtmenetiHiba(hiba.kod, false, keret);
        case MenetHiba::Fajta::ATMENETI_OLVASAS:
            AtmenetiHiba(hiba.kod, true, keret);
        case MenetHiba::Fajta::TUL_NAGY_SOR:
            Vegzetes(NINCS_MEMORIA, "a row read again from the input for " + menet +
                                        " holds 4 GiB or more, which a row read again from the "
                                        "input cannot; see NATJOIN_MEMORY for a larger budget");
        case MenetHiba::Fajta::TUL_SOK_SOR:
            Vegzetes(NINCS_MEMORIA,
                     "the result of " + menet + " would have more than 2,147,483,647 rows");
        case MenetHiba::Fajta::KIMENET_IRAS:
        case MenetHiba::Fajta::BEMENET_OLVASAS:
        case MenetHiba::Fajta::NINCS:
            break;
    }
    BemenetOlvasasiHiba(bemenet, keret);
}

void Relacio::Join() {
    const int nevekSzama = joinTablak.Elemszam();
    KevesNevFigyelmeztet(joinTablak, tablak, bemenet);
    bool elsoMenet = true;
    // A result that is stored must fit beside the input tables (counted at
    // the first stored result) and the previous result, freed only after it.
    std::uint64_t bemenetKoltseg = 0;
    bool bemenetSzamolva = false;
    std::uint64_t elozoKoltseg = 0;
    for (int menet = 0; menet < nevekSzama - 1; ++menet) {
        eredmenyAttribok.Delete();
        eredmenyTipusok.Delete();
        azonosAttribok.Delete();

        const std::string nevA = joinTablak.Lekerdez(0);
        const std::string nevB = joinTablak.Lekerdez(1);
        const int posA = TablaSzam(nevA);
        const int posB = TablaSzam(nevB);
        if (posA == -100 || posB == -100) {
            Vegzetes(HELYTELEN_JOIN,
                     NevHibaja(posA == -100 ? nevA : nevB, tablak, bemenetiTablak, &bemenet));
        }
        Ellenoriz(posA, true);
        Ellenoriz(posB, true);
        Tabla& a = tablak.LekerdezRef(posA);
        const Tabla& b = tablak.LekerdezRef(posB);

        // The common attributes, every pass; the result's names and types as
        // lists only for the last pass, the one whose lists stay.
        std::unique_ptr<MenetSema> sema(new MenetSema(a, b));
        sema->KozosNevek(a, azonosAttribok);
        const bool utolso = menet == nevekSzama - 2;
        if (utolso) {
            EredmenyAttrib(posA, posB);
            EredmenyTipus(posA, posB, posB);
        }
        const bool pontos = sema->Pontos(a, b);
        const std::string menetNeve = MenetNeve(menet, nevA, nevB);

        // What the budget leaves beside the input tables held and the
        // previous result.
        if (!bemenetSzamolva) {
            tablak.Bejar([&](const Tabla& t) { bemenetKoltseg += t.Koltseg(); });
            bemenetSzamolva = true;
        }
        const std::uint64_t szabad = keret.Menet(bemenetKoltseg + elozoKoltseg);

        // The text path keeps every row: the text decides which vanish.
        std::unique_ptr<SorForras> forrasA = Forras(posA);
        std::unique_ptr<SorForras> forrasB = Forras(posB);
        // The writer's sink reads B's cells, a stored result B's row numbers.
        std::unique_ptr<JoinMenet> joinMenet(new JoinMenet(
            *forrasA, *forrasB, *sema, JoinMenet::Beallitas{szabad, pontos, utolso && pontos}));
        const MenetHiba elokeszites = joinMenet->Elokeszit();
        if (elokeszites) MenetHibaja(elokeszites, menetNeve);
        if (!joinMenet->VanPar()) Vegzetes(UresJoin(nevA, nevB), UresJoinOka(a, b, azonosAttribok));
        MenetFigyelmeztet(a, b, sema->Kozosek() > 0);

        joinTablak.TorolElso();
        joinTablak.TorolElso();
        joinTablak.ElejereBetesz("result");

        if (utolso && pontos) {
            // The tables the pending pass reads stay until it is written.
            fuggo.reset(new FuggoEredmeny);
            fuggo->sema = std::move(sema);
            fuggo->forrasA = std::move(forrasA);
            fuggo->forrasB = std::move(forrasB);
            fuggo->menet = std::move(joinMenet);
            fuggo->neve = menetNeve;
            return;
        }
        Tabla eredmeny;
        std::unique_ptr<KiirtSorok> sorok;
        if (!pontos) {
            // Every pair's cells, the rows that vanish included: the text's
            // own header decides how the text is cut. Held whatever it takes.
            SzovegNyelo szoveg(EredmenyFejlec(a, b, *sema), *sema);
            const MenetHiba hiba = joinMenet->Futtat(szoveg, KOZBENSO_EREDMENY);
            if (hiba) MenetHibaja(hiba, menetNeve);
            joinMenet.reset();
            eredmeny.TablatKeszit(szoveg.Szoveg());
            elozoKoltseg = eredmeny.Koltseg();
        } else {
            // A result whose tables are input tables or such results is kept
            // as the rows it pairs: those tables stay for the whole run. One
            // of more than PAR_FORRASOK tables copies its cells instead: every
            // pass copies the row numbers of all the tables before it, which
            // in a long chain would cost the square of its length.
            auto forras = [this](const Tabla& t, int pos) {
                return !t.Lusta() && (pos < bemenetiTablak || t.Parokbol());
            };
            const bool parok = forras(a, posA) && forras(b, posB) &&
                               a.ParForrasok() + b.ParForrasok() <= PAR_FORRASOK;
            TaroloNyelo tarolo(a, b, *sema,
                               parok ? TaroloNyelo::Mod::PAROK : TaroloNyelo::Mod::CELLAK, szabad);
            const MenetHiba hiba = joinMenet->Futtat(tarolo, KOZBENSO_EREDMENY);
            if (hiba) MenetHibaja(hiba, menetNeve);
            joinMenet.reset();
            forrasA.reset();
            forrasB.reset();
            // The previous result, which the new one replaces, gives up its names.
            const bool elozotAtvesz = !elsoMenet && posA == tablakSzama - 1 && posB != posA;
            sorok = tarolo.Kesz(eredmeny, elozotAtvesz ? &a : nullptr);
            // Complete before the next pass, whose threads only read it.
            if (sorok && !sorok->Lezar()) MenetHibaja(MenetHiba::Iras(sorok->Hibakod()), menetNeve);
            elozoKoltseg = tarolo.Foglalt();
        }
        EredmenytFelvesz(std::move(eredmeny), elsoMenet, std::move(sorok), !pontos);
        elsoMenet = false;
    }
}

void Relacio::EredmenytFelvesz(Tabla&& eredmeny, bool elso, std::unique_ptr<KiirtSorok> sorok,
                               bool szovegbol) {
    if (elso) {
        tablak.Betesz(std::move(eredmeny));
        ++tablakSzama;
    } else {
        tablak.LekerdezRef(tablakSzama - 1) = std::move(eredmeny);
    }
    kiirt = std::move(sorok);
    eredmenySzovegbol = szovegbol;
}
