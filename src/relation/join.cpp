// The natural join of the tables named in the join header, pass by pass.
//
// A pass gives the table that pairing every row of A with every row of B,
// keeping the pairs that agree on the common attributes, writing the kept
// pairs as a result table text and parsing it back would give. It only visits
// matching pairs (JoinTerv), and it builds the result from the cells
// themselves: each cell of a parsed table ends where a separator stands
// outside quotes, so parsing such cells back gives the same cells. Two
// effects of parsing back are kept: a one-column row whose only cell is empty
// reads back as no row (JoinTerv::ASorok), and a header whose type texts do
// not read back as themselves (MenetSema::Pontos) sends the pass down the text
// path, where the text is written and parsed after all.
//
// A stored result of input tables (or of such results) keeps only the rows it
// pairs (ParNezet). The last pass is left pending: the writer streams its
// rows, and it is only built as a table when somebody asks for the table list.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <memory>
#include <utility>

#include "relation/betolto.h"
#include "relation/figyelmeztetes.h"
#include "relation/hiba_reszletek.h"
#include "relation/join_terv.h"
#include "relation/kulso_menet.h"
#include "relation/relacio.h"
#include "relation/sor_forras.h"
#include "relation/uzenetek.h"
#include "rendszer/haladas.h"
#include "rendszer/memoria.h"
#include "rendszer/vegzetes.h"
#include "table/cellak.h"

namespace {

// Ends the run when a result would not fit in its share of memory or in a
// 32-bit row count.
class MeretOr {
  public:
    // `keret`: the bytes this result may take; `menet` names the pass.
    MeretOr(std::uint64_t keret, std::string menet) : keret(keret), menet(std::move(menet)) {}
    // Counts one more row that costs `bajt` bytes.
    void Sor(std::uint64_t bajt) {
        if (sorok == INT_MAX) {
            Vegzetes(NINCS_MEMORIA,
                     "the result of " + menet + " would have more than 2,147,483,647 rows");
        }
        ++sorok;
        osszes += bajt;
        if (osszes > keret && tulSor == 0) tulSor = sorok;
    }
    // True iff every row counted fits.
    bool Fer() const { return tulSor == 0; }
    // Ends the run: the result is too large to hold.
    [[noreturn]] void NemFer() const {
        Vegzetes(NINCS_MEMORIA, "the result of " + menet + " did not fit in memory after " +
                                    std::to_string(tulSor) + " rows (about " + MeretSzoveg(keret) +
                                    " may be used)");
    }
    std::uint64_t Osszes() const { return osszes; }
    int Sorok() const { return sorok; }

  private:
    std::uint64_t keret;
    std::string menet;
    std::uint64_t osszes = 0;
    int sorok = 0;
    int tulSor = 0;  // the row past which the result did not fit
};

// How a stored result holds its rows.
enum class Tarolas {
    PAROK,   // the row numbers of the pairs (ParNezet)
    CELLAK,  // its own cells
    SZOVEG,  // its table text, parsed
};

// The progress line's phase of a pass whose result is stored for the next.
const char* const KOZBENSO_EREDMENY = "storing an intermediate result";

// The most tables a stored result keeps as row numbers.
constexpr int PAR_FORRASOK = 16;

// Past this many rows of B a pass is cut into parts whatever the budget:
// B's groups in one hash table would be read at random from memory, the
// parts' from the cache, and their pairs come back in A's order in runs.
constexpr int KULSO_SOROK = 1 << 20;

// What one result row costs where it is kept: the one place that says it.
// `bajtok` gets the bytes of its cells.
std::uint64_t SorKoltseg(Tarolas tarolas, const JoinTerv& terv, int sorA, int sorB,
                         std::uint64_t& bajtok) {
    if (tarolas == Tarolas::PAROK) {
        return ParNezet::SorKoltseg(terv.A().ParForrasok() + terv.B().ParForrasok());
    }
    const Tabla& a = terv.A();
    const int oszlopokA = a.getOszlopokSzama();
    std::uint64_t hossz = a.SorBajtjai(sorA);
    for (int k = 0; k < terv.MaradoB(); ++k) hossz += terv.CellaB(sorB, k).size();
    bajtok += hossz;
    const std::uint64_t cellak = std::uint64_t(oszlopokA + terv.MaradoB());
    const std::uint64_t tarolt = hossz + cellak * TablaErtekek::ErtekKoltseg(0);
    // The text path holds the text as well, every cell followed by a separator.
    return tarolas == Tarolas::SZOVEG ? tarolt + hossz + cellak : tarolt;
}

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

// A row of the result: A's cells, then B's kept ones.
template <typename ACellak, typename BCellak>
struct EredmenySor {
    const ACellak& a;
    const BCellak& b;
    int oszlopokA;
    std::string_view Cella(int o) const {
        return o < oszlopokA ? a.Cella(o) : b.Cella(o - oszlopokA);
    }
};

// B's kept cells of row `sorB`.
struct MaradoCellak {
    const JoinTerv& terv;
    int sorB;
    std::string_view Cella(int k) const { return terv.CellaB(sorB, k); }
};

// A temporary file for a result's rows of `oszlopok` columns; the run ends
// when it cannot be made.
std::unique_ptr<KiirtSorok> UjKiirtSorok(int oszlopok) {
    std::unique_ptr<KiirtSorok> sorok(new KiirtSorok(oszlopok));
    if (!sorok->Letrehoz()) AtmenetiHiba(sorok->Fajl().Hibakod());
    return sorok;
}

// A pass's stored result: its rows are counted against `meretOr` first, so
// that a result that does not fit is found before it is built. Such a result
// goes into `kiirt`, a temporary file, instead; one of the text path cannot
// (its text decides its rows), and is held whatever it takes. With `atadoA`, A's names and
// types are taken instead of copied (see Tabla::EredmenySema).
Tabla Epit(const JoinTerv& terv, const MenetSema& sema, Tarolas tarolas, MeretOr& meretOr,
           Tabla* atadoA, std::unique_ptr<KiirtSorok>& kiirt) {
    const Tabla& a = terv.A();
    const Tabla& b = terv.B();
    const int oszlopokA = a.getOszlopokSzama();
    const int marado = terv.MaradoB();
    const bool szovegbol = tarolas == Tarolas::SZOVEG;
    std::uint64_t bajtok = 0;
    terv.Parok(szovegbol, [&](int sorA, int sorB) {
        meretOr.Sor(SorKoltseg(tarolas, terv, sorA, sorB, bajtok));
    });
    Tabla eredmeny;
    const std::uint64_t sorokA = std::uint64_t(a.getSorokSzama());
    auto haladas = [&](int sorA) {
        if ((sorA & 0x3FFF) == 0) Haladas(KOZBENSO_EREDMENY, std::uint64_t(sorA), sorokA, "rows");
    };
    if (!meretOr.Fer() && !szovegbol) {
        kiirt = UjKiirtSorok(oszlopokA + marado);
        KiirtSorok& sorok = *kiirt;
        terv.Parok(false, [&](int sorA, int sorB) {
            haladas(sorA);
            const TablaCellak cellakA{a, sorA};
            const MaradoCellak cellakB{terv, sorB};
            if (!sorok.Sor(EredmenySor<TablaCellak, MaradoCellak>{cellakA, cellakB, oszlopokA})) {
                AtmenetiHiba(sorok.Fajl().Hibakod());
            }
        });
        if (!sorok.Lezar()) AtmenetiHiba(sorok.Fajl().Hibakod());
        eredmeny.EredmenySema(a, b, sema.MaradoB(), marado, atadoA);
        eredmeny.SorokMasutt(static_cast<int>(sorok.Sorok()));
        return eredmeny;
    }
    if (szovegbol) {
        // Every pair's cells, the rows that vanish included: the text's own
        // header decides how the text is cut.
        std::string szoveg = EredmenyFejlec(a, b, sema) + " ";
        szoveg.reserve(szoveg.size() + bajtok + 2 * std::size_t(meretOr.Sorok()) + 2);
        terv.Parok(true, [&](int sorA, int sorB) {
            haladas(sorA);
            for (int o = 0; o < oszlopokA; ++o) {
                if (o > 0) szoveg += ',';
                szoveg += a.Ertek(sorA, o);
            }
            for (int k = 0; k < marado; ++k) {
                szoveg += ',';
                szoveg += terv.CellaB(sorB, k);
            }
            szoveg += ' ';
        });
        szoveg += " |";
        eredmeny.TablatKeszit(szoveg);
        return eredmeny;
    }
    eredmeny.EredmenySema(a, b, sema.MaradoB(), marado, atadoA);
    if (tarolas == Tarolas::PAROK) {
        eredmeny.Parokat(a, b, sema.MaradoB(), marado, meretOr.Sorok());
        terv.Parok(false, [&](int sorA, int sorB) {
            haladas(sorA);
            eredmeny.Par(a, b, sorA, sorB);
        });
        return eredmeny;
    }
    eredmeny.Foglal(std::size_t(meretOr.Sorok()), static_cast<std::size_t>(bajtok));
    terv.Parok(false, [&](int sorA, int sorB) {
        haladas(sorA);
        eredmeny.SorMasol(a, sorA);
        for (int k = 0; k < marado; ++k) eredmeny.EredmenyErtek(terv.CellaB(sorB, k));
        eredmeny.SortLezar();
    });
    eredmeny.EredmenySorokKesz();
    return eredmeny;
}

}  // namespace

std::unique_ptr<SorForras> Relacio::Forras(int pozicio) {
    KiirtSorok* sorok =
        pozicio == tablakSzama - 1 && pozicio >= bemenetiTablak ? kiirt.get() : nullptr;
    return std::unique_ptr<SorForras>(new SorForras(tablak.LekerdezRef(pozicio), bemenet, sorok));
}

void Relacio::Anyagiasit(int pozicio) {
    Tabla& tabla = tablak.LekerdezRef(pozicio);
    if (!tabla.Lusta()) return;
    Tabla teli;
    if (pozicio < bemenetiTablak) {
        // The block again, from where it began in the input's copy.
        BemenetBajtjai::Olvaso olvaso(bemenet, tabla.BlokkHelye());
        Betolto betolto(&BemenetBajtjai::Olvaso::Darab, &olvaso, false);
        betolto.BlokkElottAll();
        betolto.KovetkezoTabla(teli);
        if (olvaso.Hibas() || !bemenet.Megvan()) BemenetOlvasasiHiba(bemenet);
    } else {
        teli.SemaBeallit(tabla.getNev(), tabla.Attrib(), tabla.getTipus());
        const int oszlopok = tabla.getOszlopokSzama();
        const std::unique_ptr<SorForras> forras = Forras(pozicio);
        const bool olvasott = forras->Bejar([&](int, const auto& cellak) {
            for (int o = 0; o < oszlopok; ++o) teli.ErtekFelvesz(o, cellak.Cella(o));
            teli.SortLezar();
        });
        if (!olvasott) forras->OlvasasiHiba();
        kiirt.reset();
    }
    tabla = std::move(teli);
}

namespace {

// What pairing A with B in memory takes beside their values: B's groups and
// their hash table, A's first partners.
std::uint64_t TervKoltseg(const Tabla& a, const Tabla& b) {
    return std::uint64_t(b.getSorokSzama()) * 28 + std::uint64_t(a.getSorokSzama()) * 4 + 256;
}

}  // namespace

void Relacio::KulsoMenetben(Tabla& a, int posA, const Tabla& b, int posB,
                            std::unique_ptr<MenetSema> sema, std::uint64_t keret, bool utolso,
                            bool elsoMenet, const std::string& nevA, const std::string& nevB,
                            int menet) {
    std::unique_ptr<SorForras> forrasA = Forras(posA);
    std::unique_ptr<SorForras> forrasB = Forras(posB);
    const int oszlopokA = a.getOszlopokSzama();
    const int marado = sema->Marado();
    const std::uint64_t bBajtok = posB == tablakSzama - 1 && kiirt && posB >= bemenetiTablak
                                      ? kiirt->Fajl().Meret()
                                      : b.CellakBajtjai();
    std::unique_ptr<KulsoMenet> kulso(new KulsoMenet(*forrasA, *forrasB, *sema, b.getSorokSzama(),
                                                     bBajtok, keret, sema->EgyOszlop(a)));
    if (!kulso->Elokeszit()) Vegzetes(UresJoin(nevA, nevB), UresJoinOka(a, b, azonosAttribok));
    MenetFigyelmeztet(a, b, sema->Kozosek() > 0);
    joinTablak.TorolElso();
    joinTablak.TorolElso();
    joinTablak.ElejereBetesz("result");
    if (utolso) {
        fuggo.reset(new FuggoEredmeny);
        fuggo->sema = std::move(sema);
        fuggo->forrasA = std::move(forrasA);
        fuggo->forrasB = std::move(forrasB);
        fuggo->kulso = std::move(kulso);
        fuggo->oszlopokA = oszlopokA;
        fuggo->a = &a;
        fuggo->b = &b;
        fuggoTorles = !elsoMenet;
        return;
    }
    // The result's rows go into a file of their own.
    std::unique_ptr<KiirtSorok> sorok(new KiirtSorok(oszlopokA + marado));
    if (!sorok->Letrehoz()) AtmenetiHiba(sorok->Fajl().Hibakod());
    const std::string menetNeve = MenetNeve(menet, nevA, nevB);
    kulso->Futtat(
        [&](const auto& cellakA, const auto& cellakB) {
            using ACellak = std::remove_cv_t<std::remove_reference_t<decltype(cellakA)>>;
            using BCellak = std::remove_cv_t<std::remove_reference_t<decltype(cellakB)>>;
            if (sorok->Sorok() == INT_MAX) {
                Vegzetes(NINCS_MEMORIA,
                         "the result of " + menetNeve + " would have more than 2,147,483,647 rows");
            }
            if (!sorok->Sor(EredmenySor<ACellak, BCellak>{cellakA, cellakB, oszlopokA})) {
                AtmenetiHiba(sorok->Fajl().Hibakod());
            }
        },
        KOZBENSO_EREDMENY);
    if (!sorok->Lezar()) AtmenetiHiba(sorok->Fajl().Hibakod());
    kulso.reset();
    forrasA.reset();
    forrasB.reset();
    const bool elozotAtvesz = !elsoMenet && posA == tablakSzama - 1 && posB != posA;
    Tabla eredmeny;
    eredmeny.EredmenySema(a, b, sema->MaradoB(), marado, elozotAtvesz ? &a : nullptr);
    eredmeny.SorokMasutt(static_cast<int>(sorok->Sorok()));
    EredmenytFelvesz(std::move(eredmeny), elsoMenet, std::move(sorok), false);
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

        // What the budget leaves beside the input tables held and the
        // previous result. Whatever they take, a pass may take a sixteenth of
        // it: a small one never fails for the input's size alone.
        if (!bemenetSzamolva) {
            tablak.Bejar([&](const Tabla& t) { bemenetKoltseg += t.Koltseg(); });
            bemenetSzamolva = true;
        }
        const std::uint64_t keret = MemoriaKeret();
        const std::uint64_t foglalt = bemenetKoltseg + elozoKoltseg;
        std::uint64_t szabad = keret > foglalt ? keret - foglalt : 0;
        if (szabad < keret / 16) szabad = keret / 16;
        // Where the tables' values are not all held, pairing them would not
        // fit, or B is large enough for its groups to miss the cache, A is
        // read row by row against B held in parts. A header that does not
        // read back needs its result's text, which only the pass in memory
        // makes.
        if (!pontos) {
            // The text path, in memory whatever it takes: its text decides its rows.
            Anyagiasit(posA);
            Anyagiasit(posB);
        } else if (a.Lusta() || b.Lusta() || TervKoltseg(a, b) > szabad ||
                   b.getSorokSzama() > KULSO_SOROK) {
            KulsoMenetben(a, posA, b, posB, std::move(sema), szabad, utolso, elsoMenet, nevA, nevB,
                          menet);
            if (utolso) return;
            elozoKoltseg = 0;
            elsoMenet = false;
            continue;
        }

        std::unique_ptr<JoinTerv> terv(new JoinTerv(a, b, *sema));
        if (!terv->VanPar()) Vegzetes(UresJoin(nevA, nevB), UresJoinOka(a, b, azonosAttribok));
        MenetFigyelmeztet(a, b, sema->Kozosek() > 0);

        joinTablak.TorolElso();
        joinTablak.TorolElso();
        joinTablak.ElejereBetesz("result");

        if (utolso && pontos) {
            // The previous result stays until the pending one, which reads it, is done.
            fuggo.reset(new FuggoEredmeny);
            fuggo->sema = std::move(sema);
            fuggo->terv = std::move(terv);
            fuggoTorles = !elsoMenet;
            return;
        }
        MeretOr meretOr(szabad, MenetNeve(menet, nevA, nevB));
        // A result whose tables are input tables or such results is kept as
        // the rows it pairs: those tables stay for the whole run. One of more
        // than PAR_FORRASOK tables copies its cells instead: every pass copies
        // the row numbers of all the tables before it, which in a long chain
        // would cost the square of its length.
        auto forras = [this](const Tabla& t, int pos) {
            return pos < bemenetiTablak || t.Parokbol();
        };
        const Tarolas tarolas = !pontos ? Tarolas::SZOVEG
                                : forras(a, posA) && forras(b, posB) &&
                                        a.ParForrasok() + b.ParForrasok() <= PAR_FORRASOK
                                    ? Tarolas::PAROK
                                    : Tarolas::CELLAK;
        // The previous result, which the new one replaces, gives up its names.
        const bool elozotAtvesz = !elsoMenet && posA == tablakSzama - 1 && posB != posA;
        std::unique_ptr<KiirtSorok> sorok;
        Tabla eredmeny = Epit(*terv, *sema, tarolas, meretOr, elozotAtvesz ? &a : nullptr, sorok);
        elozoKoltseg = sorok ? 0 : meretOr.Osszes();
        terv.reset();
        EredmenytFelvesz(std::move(eredmeny), elsoMenet, std::move(sorok),
                         tarolas == Tarolas::SZOVEG);
        elsoMenet = false;
    }
}

void Relacio::FuggotEpit() {
    if (!fuggo) return;
    Tabla eredmeny;
    if (fuggo->kulso) {
        // The rows of a pass made row by row, in memory after all: only a
        // test asks for them.
        const Tabla& a = *fuggo->a;
        const int oszlopokA = fuggo->oszlopokA;
        const int marado = fuggo->sema->Marado();
        eredmeny.EredmenySema(a, *fuggo->b, fuggo->sema->MaradoB(), marado);
        fuggo->kulso->Futtat([&](const auto& cellakA, const auto& cellakB) {
            for (int o = 0; o < oszlopokA; ++o) eredmeny.EredmenyErtek(cellakA.Cella(o));
            for (int k = 0; k < marado; ++k) eredmeny.EredmenyErtek(cellakB.Cella(k));
            eredmeny.SortLezar();
        });
        eredmeny.EredmenySorokKesz();
    } else {
        MeretOr meretOr(MemoriaKeret(), "the last join pass");
        std::unique_ptr<KiirtSorok> sorok;
        eredmeny = Epit(*fuggo->terv, *fuggo->sema, Tarolas::CELLAK, meretOr, nullptr, sorok);
        if (sorok) meretOr.NemFer();
    }
    fuggo.reset();
    EredmenytFelvesz(std::move(eredmeny), !fuggoTorles, nullptr, false);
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
