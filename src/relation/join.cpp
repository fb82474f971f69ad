// The natural join of the tables named in the join header, pass by pass.
//
// A pass gives the table that pairing every row of A with every row of B,
// keeping the pairs that agree on the common attributes, writing the kept
// pairs as a result table text and parsing it back would give. It only visits
// matching pairs (see JoinTerv), and it builds the result table from the
// cells themselves: each cell of a parsed table ends where a separator stands
// outside quotes, so parsing such cells back gives the same cells. Two effects
// of parsing back are kept by hand: a one-column row whose only cell is empty
// reads back as no row (JoinTerv::Eltunik), and a header whose type texts do
// not read back as themselves sends the pass down the text path.
//
// A stored result of input tables (or of such results) keeps only the row
// numbers of its pairs (Tabla::Parokat). The last pass's result is left
// pending: the writer streams it row by row, and it is only built as a table
// when somebody asks for the table list.
#include <climits>
#include <cstdint>
#include <memory>
#include <utility>

#include "containers/szoveg_index.h"
#include "relation/hiba_reszletek.h"
#include "relation/join_terv.h"
#include "relation/relacio.h"
#include "relation/uzenetek.h"
#include "rendszer/memoria.h"
#include "rendszer/vegzetes.h"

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
        if (osszes > keret) {
            Vegzetes(NINCS_MEMORIA, "the result of " + menet + " did not fit in memory after " +
                                        std::to_string(sorok) + " rows (about " +
                                        std::to_string(keret >> 20) + " MiB may be used)");
        }
    }
    std::uint64_t Osszes() const { return osszes; }

  private:
    std::uint64_t keret;
    std::string menet;
    std::uint64_t osszes = 0;
    int sorok = 0;
};

// The most tables a stored result keeps as row numbers.
constexpr int kParForrasok = 16;

std::string MenetNeve(int menet, const std::string& a, const std::string& b) {
    return "join pass " + std::to_string(menet + 1) + " (\"" + a + "\" with \"" + b + "\")";
}

// True iff the result header `fejlec` reads back as exactly these names and types.
bool FejlecPontos(const std::string& fejlec, const Lista<std::string>& attribok,
                  const Lista<std::string>& tipusok) {
    Tabla fej;
    fej.TablatKeszit(fejlec + "  |");
    if (!fej.Teljes() || fej.getSorokSzama() != 0 || fej.getNev() != "result" ||
        fej.getOszlopokSzama() != attribok.Elemszam() ||
        attribok.Elemszam() != tipusok.Elemszam()) {
        return false;
    }
    for (int i = 0; i < attribok.Elemszam(); ++i) {
        if (fej.AttribNev(i) != attribok.LekerdezRef(i)) return false;
        if (fej.TipusSzoveg(i) != tipusok.LekerdezRef(i)) return false;
    }
    return true;
}

// The result table text of the pass, parsed back: every pair's cells, the
// one-column rows that vanish included (the text's own header decides how it
// is cut). The text and the table built from it share `meretOr`'s budget.
Tabla SzovegbolEpit(const JoinTerv& terv, const std::string& fejlec, MeretOr& meretOr) {
    const Tabla& a = terv.A();
    const int oszlopokA = a.getOszlopokSzama();
    std::string szoveg = fejlec + " ";
    for (int sor = 0; sor < a.getSorokSzama(); ++sor) {
        for (int sorB = terv.ElsoB(sor); sorB >= 0; sorB = terv.KovetkezoB(sorB)) {
            const std::size_t eleje = szoveg.size();
            std::uint64_t koltseg = 0;
            for (int o = 0; o < oszlopokA; ++o) {
                if (o > 0) szoveg += ',';
                szoveg += a.Ertek(sor, o);
                koltseg += Tabla::CellaKoltseg(a.Ertek(sor, o).size());
            }
            for (int k = 0; k < terv.MaradoB(); ++k) {
                szoveg += ',';
                szoveg += terv.CellaB(sorB, k);
                koltseg += Tabla::CellaKoltseg(terv.CellaB(sorB, k).size());
            }
            szoveg += ' ';
            meretOr.Sor(koltseg + (szoveg.size() - eleje));
        }
    }
    szoveg += " |";
    Tabla eredmeny;
    eredmeny.TablatKeszit(szoveg);
    return eredmeny;
}

// The result table built from the cells: its size is counted first, so that
// a result that does not fit is refused before it is built, and the table
// gets its room at once.
Tabla CellakbolEpit(const JoinTerv& terv, const Lista<std::string>& attribok,
                    const Lista<std::string>& tipusok, MeretOr& meretOr) {
    const Tabla& a = terv.A();
    const int oszlopokA = a.getOszlopokSzama();
    const int marado = terv.MaradoB();
    std::uint64_t bajtok = 0;
    std::size_t sorok = 0;
    terv.EredmenySorok([&](int sorA, int sorB) {
        std::uint64_t hossz = 0;
        for (int o = 0; o < oszlopokA; ++o) hossz += a.Ertek(sorA, o).size();
        for (int k = 0; k < marado; ++k) hossz += terv.CellaB(sorB, k).size();
        meretOr.Sor(hossz + std::uint64_t(oszlopokA + marado) * Tabla::CellaKoltseg(0));
        bajtok += hossz;
        ++sorok;
    });
    Tabla eredmeny;
    eredmeny.SemaBeallit("result", attribok, tipusok);
    eredmeny.Foglal(sorok, static_cast<std::size_t>(bajtok));
    terv.EredmenySorok([&](int sorA, int sorB) {
        for (int o = 0; o < oszlopokA; ++o) eredmeny.ErtekFelvesz(o, a.Ertek(sorA, o));
        for (int k = 0; k < marado; ++k) eredmeny.ErtekFelvesz(oszlopokA + k, terv.CellaB(sorB, k));
        eredmeny.SortLezar();
    });
    return eredmeny;
}

// The result table as pairs of row numbers, its cells left where they are.
Tabla ParokbolEpit(const JoinTerv& terv, const Lista<std::string>& attribok,
                   const Lista<std::string>& tipusok, MeretOr& meretOr) {
    const std::uint64_t koltseg = Tabla::ParKoltseg(terv.A(), terv.B());
    int sorok = 0;
    terv.EredmenySorok([&](int, int) {
        meretOr.Sor(koltseg);
        ++sorok;
    });
    Tabla eredmeny;
    eredmeny.SemaBeallit("result", attribok, tipusok);
    eredmeny.Parokat(terv.A(), terv.B(), terv.MaradoOszlopok(), sorok);
    terv.EredmenySorok([&](int sorA, int sorB) { eredmeny.Par(terv.A(), terv.B(), sorA, sorB); });
    return eredmeny;
}

}  // namespace

void Relacio::TablatEllenoriz(int pozicio, bool semaIs) const {
    const Tabla& tabla = tablak.LekerdezRef(pozicio);
    const int blokk = pozicio < bemenetiTablak ? pozicio : -1;
    // Only a failure reads the input again for its details.
    auto reszletek = [this] {
        const BajtTar& bajtok = BemenetBajtjai();
        return HibaReszletek(bajtok.Adat(), bajtok.Hossz());
    };
    if (!tabla.Teljes()) {
        Vegzetes(HibasTabla(tabla.getNev()), reszletek().HianyosTabla(tabla, blokk));
    }
    SzovegIndex<int> latott;  // the names of the columns checked so far
    for (int oszlop = 0; oszlop < tabla.getOszlopokSzama(); ++oszlop) {
        const std::string& nev = tabla.AttribNev(oszlop);
        if (!tabla.OszlopRendben(oszlop)) {
            Vegzetes(HibasOszlop(tabla.getNev(), nev),
                     reszletek().RosszErtek(tabla, blokk, oszlop));
        }
        if (!semaIs) continue;
        // Built only when a name is refused.
        auto elutasit = [&](const std::string& miert) {
            Vegzetes(HibasOszlop(tabla.getNev(), nev),
                     "table \"" + tabla.getNev() + "\": " + miert);
        };
        if (nev == "-1") {
            elutasit("column " + std::to_string(oszlop + 1) +
                     " is named \"-1\", which a joined table cannot have; rename it");
        }
        if (nev.find('|') != std::string::npos) {
            elutasit("the column name \"" + nev +
                     "\" holds \"|\", which a joined table cannot have; rename it");
        }
        if (const int* elozo = latott.Keres(nev)) {
            elutasit("columns " + std::to_string(*elozo + 1) + " and " +
                     std::to_string(oszlop + 1) + " are both named \"" + nev +
                     "\"; a joined table needs distinct names");
        }
        latott.Betesz(&nev, oszlop);
    }
}

std::string Relacio::NevHiba(const std::string& nev) const {
    if (nev.empty()) {
        return "the join line names an empty table (two commas in a row, or a comma and spaces "
               "before \")\"); " +
               TablaNevek(tablak, bemenetiTablak);
    }
    // A name that differs only in case is what users mean most often.
    auto kisbetus = [](std::string s) {
        for (char& c : s) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        return s;
    };
    std::string javaslat;
    for (int i = 0; i < bemenetiTablak && javaslat.empty(); ++i) {
        const std::string& masik = tablak.LekerdezRef(i).getNev();
        if (kisbetus(masik) == kisbetus(nev)) javaslat = " (did you mean \"" + masik + "\"?)";
    }
    return "no table is named \"" + nev + "\"" + javaslat +
           "; names are case-sensitive, and a table's name is what stands before \"(\" in its "
           "header; " +
           TablaNevek(tablak, bemenetiTablak);
}

std::string Relacio::UresJoinOka(int posA, int posB) const {
    const Tabla& a = tablak.LekerdezRef(posA);
    const Tabla& b = tablak.LekerdezRef(posB);
    if (a.getSorokSzama() == 0) return "table \"" + a.getNev() + "\" has no rows";
    if (b.getSorokSzama() == 0) return "table \"" + b.getNev() + "\" has no rows";
    std::string kozosek;
    for (int i = 0; i < azonosAttribok.Elemszam(); ++i) {
        if (i > 0) kozosek += ", ";
        kozosek += azonosAttribok.LekerdezRef(i);
    }
    return "no row of \"" + a.getNev() + "\" has the same values as a row of \"" + b.getNev() +
           "\" in the common attributes " + kozosek +
           " (values must be equal texts: 10 and 010 differ, and so do 'x' and x)";
}

void Relacio::Join() {
    const int nevekSzama = joinTablak.Elemszam();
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
        if (posA == -100 || posB == -100)
            Vegzetes(HELYTELEN_JOIN, NevHiba(posA == -100 ? nevA : nevB));
        TablatEllenoriz(posA, true);
        TablatEllenoriz(posB, true);

        AzonosAttrib(posA, posB);
        EredmenyAttrib(posA, posB);
        EredmenyTipus(posA, posB, posB);

        const std::string fejlec = FejlecSzoveg("result", eredmenyAttribok, eredmenyTipusok);

        const bool pontos = FejlecPontos(fejlec, eredmenyAttribok, eredmenyTipusok);
        const bool fuggo = pontos && menet == nevekSzama - 2;
        std::unique_ptr<JoinTerv> terv(
            new JoinTerv(tablak.LekerdezRef(posA), tablak.LekerdezRef(posB), azonosAttribok));
        if (!terv->VanPar()) Vegzetes(UresJoin(nevA, nevB), UresJoinOka(posA, posB));

        joinTablak.TorolElso();
        joinTablak.TorolElso();
        joinTablak.ElejereBetesz("result");

        if (fuggo) {
            // The previous result stays until the pending one, which reads it, is done.
            fuggoTerv = std::move(terv);
            fuggoTorles = !elsoMenet;
            return;
        }
        if (!bemenetSzamolva) {
            for (int i = 0; i < tablakSzama; ++i) bemenetKoltseg += tablak.LekerdezRef(i).Koltseg();
            bemenetSzamolva = true;
        }
        const std::uint64_t keret = MemoriaKeret();
        const std::uint64_t foglalt = bemenetKoltseg + elozoKoltseg;
        // Whatever the input takes, a result may take a sixteenth of the
        // budget: a small result never fails for the input's size alone.
        std::uint64_t szabad = keret > foglalt ? keret - foglalt : 0;
        if (szabad < keret / 16) szabad = keret / 16;
        MeretOr meretOr(szabad, MenetNeve(menet, nevA, nevB));
        // A result whose tables are input tables or such results is kept as
        // pairs of their rows: those tables stay for the whole run.
        // A result of more than kParForrasok tables copies its cells
        // instead: every pass copies the row numbers of all the tables
        // before it, which in a long chain would cost the square of its length.
        auto forras = [this](int pos) {
            return pos < bemenetiTablak || tablak.LekerdezRef(pos).Parokbol();
        };
        const bool parokbol =
            forras(posA) && forras(posB) &&
            tablak.LekerdezRef(posA).ParForrasok() + tablak.LekerdezRef(posB).ParForrasok() <=
                kParForrasok;
        Tabla eredmeny = !pontos ? SzovegbolEpit(*terv, fejlec, meretOr)
                         : parokbol
                             ? ParokbolEpit(*terv, eredmenyAttribok, eredmenyTipusok, meretOr)
                             : CellakbolEpit(*terv, eredmenyAttribok, eredmenyTipusok, meretOr);
        elozoKoltseg = meretOr.Osszes();
        terv.reset();
        // The new result takes the previous one's place at the end of tablak.
        if (elsoMenet) {
            tablak.Betesz(std::move(eredmeny));
            ++tablakSzama;
        } else {
            tablak.LekerdezRef(tablakSzama - 1) = std::move(eredmeny);
        }
        elsoMenet = false;
    }
}

void Relacio::FuggotEpit() {
    if (!fuggoTerv) return;
    MeretOr meretOr(MemoriaKeret(), "the last join pass");
    Tabla eredmeny = CellakbolEpit(*fuggoTerv, eredmenyAttribok, eredmenyTipusok, meretOr);
    fuggoTerv.reset();
    if (fuggoTorles) {
        tablak.LekerdezRef(tablakSzama - 1) = std::move(eredmeny);
    } else {
        tablak.Betesz(std::move(eredmeny));
        ++tablakSzama;
    }
}
