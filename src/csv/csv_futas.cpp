// A run of natjoin --csv, in its phases: the command's files opened and
// checked, each loaded into a table, the tables joined pass by pass (a pass's
// result stored for the next, the last one's rows written as they come), the
// output put in place.
#include "csv/csv_futas.h"

#include <cerrno>
#include <memory>
#include <utility>

#include "csv/csv_betolto.h"
#include "csv/csv_iro.h"
#include "csv/csv_sorai.h"
#include "relation/diagnosztika/figyelmeztetes.h"
#include "relation/diagnosztika/hiba_reszletek.h"
#include "relation/join/join_menet.h"
#include "relation/join/menet_sema.h"
#include "relation/join/nyelok.h"
#include "relation/join/sor_forras.h"
#include "rendszer/atmeneti_fajl.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/bemeneti_fajl.h"
#include "rendszer/haladas.h"
#include "rendszer/keret.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/memoria.h"
#include "rendszer/szalak.h"
#include "rendszer/vegzetes.h"
#include "table/kiirt_sorok.h"
#include "table/tabla_epito.h"

namespace {

// The most tables a stored result keeps as row numbers (see Relacio::Join).
constexpr int PAR_FORRASOK = 16;

// One file of the command and its table.
struct CsvBemenet {
    std::string nev;  // as the command names it
    BemenetiFajl fajl;
    std::unique_ptr<CsvSorai> sorai;
    Tabla tabla;
};

[[noreturn]] void Hiba(const std::string& reszlet) { Vegzetes("", reszlet); }

// A CSV table may always drop its values: they can be read again, from its
// file or from the copy of a file that cannot be read twice.
bool UjraOlvashato(void*) { return true; }

// The output as a detail line names it.
std::string KimenetNeve(const std::string& nev) {
    return nev == SZABVANYOS_NEV ? std::string("standard output")
                                 : "the output file \"" + nev + "\"";
}

// The tables joined so far, told in a warning: "a" alone, or the result so
// far (of "a", "b" and "c").
std::string EddigNeve(const CsvBemenet* be, int darab) {
    if (darab == 1) return Idezve(be[0].tabla.NevSzoveg());
    std::string nevek;
    for (int i = 0; i < darab; ++i) {
        if (i > 0) nevek += i + 1 == darab ? " and " : ", ";
        nevek += Idezve(be[i].tabla.NevSzoveg());
    }
    return "the result so far (of " + nevek + ")";
}

// Why a pass gives no row, for the warning of an empty result.
std::string UresOka(const Tabla& a, const std::string& aNeve, const Tabla& b,
                    const MenetSema& sema) {
    if (a.getSorokSzama() == 0) return aNeve + " has no rows";
    if (b.getSorokSzama() == 0) return Idezve(b.NevSzoveg()) + " has no rows";
    std::string kozosek;
    for (int k = 0; k < sema.Kozosek(); ++k) {
        if (k > 0) kozosek += ", ";
        kozosek += Idezve(a.AttribNev(sema.KozosA()[k]));
    }
    return "no row of " + aNeve + " has the values of a row of " + Idezve(b.NevSzoveg()) +
           (sema.Kozosek() == 1 ? " in the common column " : " in the common columns ") + kozosek +
           " (values match as equal texts: 1 and 01 differ)";
}

// Ends the run for what went wrong in a pass, named `menet`.
[[noreturn]] void MenetHibaja(const MenetHiba& hiba, const std::string& menet, const Keret& keret,
                              const CsvBemenet* be, int darab) {
    switch (hiba.fajta) {
        case MenetHiba::Fajta::ATMENETI_IRAS:
            AtmenetiHiba(hiba.kod, false, keret);
        case MenetHiba::Fajta::ATMENETI_OLVASAS:
            AtmenetiHiba(hiba.kod, true, keret);
        case MenetHiba::Fajta::TUL_NAGY_SOR:
            Hiba("a record read again for " + menet +
                 " holds 4 GiB or more, which a record read again cannot; see NATJOIN_MEMORY "
                 "for a larger budget");
        case MenetHiba::Fajta::TUL_SOK_SOR:
            Hiba("the result of " + menet + " would have more than 2,147,483,647 rows");
        case MenetHiba::Fajta::BEMENET_OLVASAS:
        case MenetHiba::Fajta::KIMENET_IRAS:
        case MenetHiba::Fajta::NINCS:
            break;
    }
    // A table too large to hold was read again: from its file, or from the
    // copy of a file that cannot be read twice.
    for (int i = 0; i < darab; ++i) {
        const CsvSorai& sorai = *be[i].sorai;
        if (sorai.Valtozott()) {
            Hiba(
                be[i].nev +
                ": the file changed while natjoin read it (a table too large for the memory "
                "budget is read again from its file); run natjoin again once nothing writes to it");
        }
        if (sorai.Hibakod() != 0) {
            Hiba(be[i].nev + ": cannot read the file again: " + RendszerOka(sorai.Hibakod()) +
                 " (a table too large for the memory budget is read again from its file)");
        }
    }
    // The copy of a file that cannot be read twice, in a temporary file.
    for (int i = 0; i < darab; ++i) {
        const BemenetBajtjai* masolat = be[i].sorai->Masolat();
        if (masolat != nullptr && masolat->Sajat() != nullptr && masolat->Sajat()->Hibakod() != 0) {
            AtmenetiHiba(masolat->Sajat()->Hibakod(), true, keret);
        }
    }
    AtmenetiHiba(EIO, true, keret);
}

// A filter's ending for as long as it lives; the setting before it after,
// so that a run of the own format later in the same process (a test, the
// fuzzer) ends as its own again.
class SzuroVegzodes {
  public:
    SzuroVegzodes() : elozo(UzenetNelkulVegzodik(true)) {}
    ~SzuroVegzodes() { UzenetNelkulVegzodik(elozo); }
    SzuroVegzodes(const SzuroVegzodes&) = delete;
    SzuroVegzodes& operator=(const SzuroVegzodes&) = delete;

  private:
    const bool elozo;
};

}  // namespace

void CsvFuttat(const Lista<std::string>& bemenetek, const std::string& kimenetNev) {
    const SzuroVegzodes szuro;
    std::string valtozoHiba;
    if (!MemoriaValtozotOlvas(valtozoHiba)) Hiba(valtozoHiba);
    if (!SzalValtozotOlvas(valtozoHiba)) Hiba(valtozoHiba);
    FazistBeallit("loading the input");
    AtmenetiMappaBeallit(kimenetNev);
    HaladastKezd();

    // The output's name of a descriptor first, before any file of the run
    // could take a closed descriptor's number; then every input, checked
    // against it before a byte is read; then the output itself.
    KimenetiFajl kimenet;
    kimenet.LeiroNevetNyit(kimenetNev);
    const int darab = bemenetek.Elemszam();
    std::unique_ptr<CsvBemenet[]> be(new CsvBemenet[std::size_t(darab)]);
    int i = 0;
    bemenetek.Bejar([&](const std::string& nev) { be[i++].nev = nev; });
    int masolandok = 0;  // files that cannot be read twice
    for (i = 0; i < darab; ++i) {
        BemenetiFajl& fajl = be[i].fajl;
        if (!fajl.Megnyit(be[i].nev)) {
            Hiba(be[i].nev + ": cannot open the file: " + RendszerOka(fajl.Hibakod()));
        }
        fajl.NyitvaTart();
        const Azonossag azonossag = fajl.KimenetHozMer(kimenetNev);
        if (azonossag == Azonossag::AZONOS) {
            Hiba(be[i].nev + ": " + KimenetNeve(kimenetNev) +
                 " is this input file; writing it would destroy the input, so name another "
                 "output (-o)");
        }
        if (azonossag == Azonossag::NEM_TUDNI) {
            Hiba(be[i].nev + ": cannot tell whether " + KimenetNeve(kimenetNev) +
                 " is this input file (the system cannot describe it), so it is not written");
        }
        if (!fajl.Rendes()) ++masolandok;
    }
    if (!kimenet.Eldolt()) kimenet.Megnyit(kimenetNev);
    if (!kimenet.Nyitva()) {
        Hiba("cannot create " + KimenetNeve(kimenetNev) + ": " + RendszerOka(kimenet.Hibakod()) +
             (kimenet.Rendszerben() ? " (natjoin creates no file in /dev or /proc)" : ""));
    }
    kimenet.BinarisanIr();

    // The tables hold their values while those take at most half the
    // budget in all; past that, a table drops them and reads them again
    // from its file (or from the copy of a file that cannot be read twice,
    // which shares what the budget leaves a copy).
    const Keret keret(MemoriaKeret());
    const std::uint64_t tablakKerete = keret.Tablak();
    const std::uint64_t masolatKerete =
        keret.BemenetMasolat() / std::uint64_t(masolandok > 0 ? masolandok : 1);
    std::uint64_t foglalt = 0;
    for (i = 0; i < darab; ++i) {
        CsvBemenet& b = be[i];
        b.sorai.reset(new CsvSorai(b.fajl, masolatKerete));
        const std::uint64_t szabad = tablakKerete > foglalt ? tablakKerete - foglalt : 0;
        TablaEpito epito(b.tabla, szabad, &UjraOlvashato, nullptr);
        const CsvHiba hiba = CsvTablatOlvas(&BemenetiFajl::Darab, &b.fajl, CsvTablaNev(b.nev),
                                            epito, b.sorai->Masolat());
        if (b.fajl.Hibas()) {
            Hiba(b.nev + ": cannot read the file: " + RendszerOka(b.fajl.Hibakod()));
        }
        if (hiba.fajta == CsvHiba::Fajta::MASOLAT) AtmenetiHiba(hiba.kod, false, keret);
        if (hiba) Hiba(CsvHibaSzovege(b.nev, hiba));
        if (!b.tabla.Lusta()) b.sorai->MasolatotElenged();
        foglalt += b.tabla.Koltseg();
    }

    FazistBeallit("joining the tables");
    bool uresJelezve = false;
    auto ures = [&](const std::string& oka) {
        if (!uresJelezve) {
            Figyelmeztet(oka + ", so the result has no rows: only its header is written");
        }
        uresJelezve = true;
    };
    if (darab == 1) {
        FazistBeallit("writing the output");
        const Tabla& tabla = be[0].tabla;
        if (tabla.getSorokSzama() == 0) ures(Idezve(tabla.NevSzoveg()) + " has no rows");
        CsvIro iro(kimenet);
        iro.Fejlec(CsvFejlec(tabla));
        const MenetHiba hiba =
            iro.TablatIr(SorForras(tabla, *be[0].sorai), tabla.getOszlopokSzama());
        if (hiba) MenetHibaja(hiba, "writing the output", keret, be.get(), darab);
        iro.Lezar();
        HaladastTorol();
        return;
    }

    // The result so far, after the first pass: held, or its rows in a file.
    Tabla eredmeny;
    std::unique_ptr<KiirtSorok> kiirt;
    std::uint64_t elozoKoltseg = 0;
    for (int k = 1; k < darab; ++k) {
        const bool elso = k == 1;
        const Tabla& a = elso ? be[0].tabla : eredmeny;
        const Tabla& b = be[k].tabla;
        const std::string aNeve = EddigNeve(be.get(), k);
        const std::string menetNeve =
            "join pass " + std::to_string(k) + " (with " + Idezve(b.NevSzoveg()) + ")";
        Tabla uj;
        std::unique_ptr<KiirtSorok> ujSorok;
        std::uint64_t ujKoltseg = 0;
        {
            const MenetSema sema(a, b);
            const std::uint64_t szabad = keret.Menet(foglalt + elozoKoltseg);
            const std::unique_ptr<SorForras> forrasA(elso ? new SorForras(a, *be[0].sorai)
                                                          : new SorForras(a, kiirt.get()));
            const SorForras forrasB(b, *be[k].sorai);
            // The last pass's sink reads B's cells, a stored result B's row numbers.
            JoinMenet menet(*forrasA, forrasB, sema,
                            JoinMenet::Beallitas{szabad, false, k == darab - 1});
            MenetHiba hiba = menet.Elokeszit();
            if (hiba) MenetHibaja(hiba, menetNeve, keret, be.get(), darab);
            if (!menet.VanPar()) ures(UresOka(a, aNeve, b, sema));
            const std::string figyelmeztetes =
                MenetFigyelmeztetes(a, b, sema.Kozosek() > 0, aNeve, Idezve(b.NevSzoveg()));
            if (!figyelmeztetes.empty()) Figyelmeztet(figyelmeztetes);
            if (k == darab - 1) {
                // The last pass's records go out as they are made.
                FazistBeallit("writing the output");
                CsvIro iro(kimenet);
                iro.Fejlec(CsvFejlec(a, &b, &sema));
                std::unique_ptr<CsvBSzovegek> bSzovegek;
                if (menet.BIsmetlodik()) bSzovegek.reset(new CsvBSzovegek(*menet.EgyResz(), sema));
                CsvNyelo nyelo(iro.Kimenet(), sema, bSzovegek.get(), GyujtesKerete(keret.Osszes()));
                hiba = menet.Futtat(nyelo, "writing the output");
                if (hiba.fajta == MenetHiba::Fajta::KIMENET_IRAS) iro.IrasiHiba();
                if (hiba) MenetHibaja(hiba, menetNeve, keret, be.get(), darab);
                iro.Lezar();
                break;
            }
            // A result of held input tables (or of such results) is kept as
            // the rows it pairs; past PAR_FORRASOK tables, as its cells.
            const bool parok = !a.Lusta() && (elso || a.Parokbol()) && !b.Lusta() &&
                               a.ParForrasok() + b.ParForrasok() <= PAR_FORRASOK;
            TaroloNyelo tarolo(a, b, sema,
                               parok ? TaroloNyelo::Mod::PAROK : TaroloNyelo::Mod::CELLAK, szabad);
            hiba = menet.Futtat(tarolo, "joining the tables");
            if (hiba) MenetHibaja(hiba, menetNeve, keret, be.get(), darab);
            // The previous result, which the new one replaces, gives up its names.
            ujSorok = tarolo.Kesz(uj, elso ? nullptr : &eredmeny);
            // Complete before the next pass, whose threads only read it.
            if (ujSorok && !ujSorok->Lezar()) {
                MenetHibaja(MenetHiba::Iras(ujSorok->Hibakod()), menetNeve, keret, be.get(), darab);
            }
            ujKoltseg = tarolo.Foglalt();
        }
        eredmeny = std::move(uj);
        kiirt = std::move(ujSorok);
        elozoKoltseg = ujKoltseg;
    }
    HaladastTorol();
}
