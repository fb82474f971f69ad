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
#include <memory>
#include <utility>

#include "relation/eredmeny_iro.h"
#include "relation/figyelmeztetes.h"
#include "relation/hiba_reszletek.h"
#include "relation/join/join_menet.h"
#include "relation/join/nyelok.h"
#include "relation/relacio.h"
#include "relation/uzenetek.h"
#include "rendszer/haladas.h"
#include "rendszer/vegzetes.h"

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
    return std::unique_ptr<SorForras>(new SorForras(tablak.LekerdezRef(pozicio), bemenet, sorok));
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
        std::unique_ptr<JoinMenet> joinMenet(
            new JoinMenet(*forrasA, *forrasB, *sema, JoinMenet::Beallitas{szabad, pontos}));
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
