#include "relation/diagnosztika/hiba_reszletek.h"

#include <cerrno>
#include <climits>

#include "containers/szoveg_index.h"
#include "relation/betoltes/betolto.h"
#include "relation/diagnosztika/uzenetek.h"
#include "rendszer/atmeneti_fajl.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/keret.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/lathato.h"
#include "rendszer/memoria.h"
#include "rendszer/vegzetes.h"
#include "table/nyelvtan.h"

namespace {

// How much of a value or a name a detail line quotes.
constexpr std::size_t IDEZETT_HOSSZ = 60;

// Said where the input's bytes are not to be had.
const char* const SOROK_NELKUL =
    " (the line cannot be told: the input was not kept, and its copy could not be written "
    "into the output file)";

std::string Tablanev(const Tabla& tabla) { return "table " + Idezve(tabla.getNev()) + ": "; }

// `szoveg` with its control characters written as escapes (a tab as \t, a
// CR as \r, a line feed as \n, the others as \xHH), so that a detail line
// shows them and stays one line. Every other byte is shown as it is.
std::string Lathato(const std::string& szoveg) {
    std::string lathato;
    lathato.reserve(szoveg.size());
    for (const char c : szoveg) {
        const unsigned char b = static_cast<unsigned char>(c);
        if (b >= 0x20 && b != 0x7F) {
            lathato += c;
        } else if (c == '\t') {
            lathato += "\\t";
        } else if (c == '\r') {
            lathato += "\\r";
        } else if (c == '\n') {
            lathato += "\\n";
        } else {
            const char* const JEGYEK = "0123456789ABCDEF";
            lathato += "\\x";
            lathato += JEGYEK[b >> 4];
            lathato += JEGYEK[b & 15];
        }
    }
    return lathato;
}

// The first bytes of `szoveg` that a detail line shows of it: about
// IDEZETT_HOSSZ - 3, not cutting a UTF-8 character in two (its bytes would
// read as bytes that are not UTF-8).
std::string Eleje(const std::string& szoveg) {
    std::size_t hossz = IDEZETT_HOSSZ - 3;
    for (int k = 0; k < 3 && hossz > 0 && hossz < szoveg.size() &&
                    (static_cast<unsigned char>(szoveg[hossz]) & 0xC0) == 0x80;
         ++k) {
        --hossz;
    }
    return szoveg.substr(0, hossz);
}

// A text of the input shown unquoted (a type text): cut short, with its
// length said, when long.
std::string Kurtitva(const std::string& szoveg) {
    if (szoveg.size() <= IDEZETT_HOSSZ) return Lathato(szoveg);
    return Lathato(Eleje(szoveg)) + "... (" + std::to_string(szoveg.size()) + " bytes)";
}

// What reading a block saw, for its faults' details: the lines of its
// header, its last row and its quotes, the first value of the column asked
// about (if any) that lies in the other list than its type names, and the
// likely culprits of a fault that shows up later than where it is: the first
// line on which a count of values other than the table's columns begins
// (rows are cut by value count, not by line; a quoted value over several
// lines counts on its first) and the first line with an odd number of
// quotes. The counts are kept for the current line only, as the block
// streams by. It is the Cel of the block's table text reader (see
// table/nyelvtan.h).
class ElemzesNyoma {
  public:
    // `keresettOszlop` (-1: none) and whether its type names the numeric list.
    ElemzesNyoma(const Betolto& betolto, int keresettOszlop, bool keresettSzam)
        : betolto(betolto), keresettOszlop(keresettOszlop), keresettSzam(keresettSzam) {}

    void Nev(std::string&&) {}
    void Oszlop(std::string&&, std::string&&) {
        vanNyito = true;
        ++oszlopok;
    }
    void FejlecVege() { fejlecKesz = true; }
    void ErtekKezdet(int oszlop) {
        ertekSora = betolto.Sor();
        if (oszlop == 0) sorEleje = ertekSora;
        ertekek.Szamol(ertekSora, oszlopok);
        gyujt = oszlop == keresettOszlop && rosszSor < 0;
        hossz = 0;
        elso = 0;
        ertek.clear();
    }
    void ErtekBajt(char c) { ErtekBajtok(&c, 1); }
    void ErtekBajtok(const char* adat, std::size_t n) {
        if (hossz == 0) elso = adat[0];
        hossz += n;
        if (gyujt && ertek.size() <= IDEZETT_HOSSZ) {
            const std::size_t hely = IDEZETT_HOSSZ + 1 - ertek.size();
            ertek.append(adat, n < hely ? n : hely);
        }
    }
    void Idezet(bool nyilt) {
        nyitva = nyilt;
        if (nyilt) nyitoSora = betolto.Sor();
        idezojelek.Szamol(betolto.Sor(), 0);
    }
    void ErtekVege(int oszlop, bool idezett) {
        utolsoOszlop = oszlop;
        utolsoSorEleje = sorEleje;
        // The " | " that closes every block's text, read as a value: the row
        // it stands in lacked values.
        utolsoZaro = hossz == 1 && elso == '|';
        if (gyujt && !idezett != keresettSzam) {
            rosszSor = sorok;
            rosszSora = ertekSora;
            rosszSorEleje = sorEleje;
            rosszHossz = hossz;
            rosszErtek = ertek;
        }
    }
    void SorVege() { ++sorok; }
    void Kesz() {}
    void Vege(bool teljes) {
        // The bar of the closing " | " read as a value is not the input's.
        if (!teljes && !nyitva && utolsoZaro) ertekek.Visszavon();
        ertekek.Lezar();
        idezojelek.Lezar();
    }

    // The first line on which a count differs from what it should be: the
    // values that begin on a line against the columns, the quotes of a line
    // against an even number. Lines on which nothing is counted are skipped.
    class SoronkentSzamlalo {
      public:
        // One more on line `sor`; `kell`: what a line's count should be (0: even).
        void Szamol(SorSzam sor, int kell) {
            if (sor != szamoltSor) {
                Lezar();
                szamoltSor = sor;
                darab = 0;
            }
            ++darab;
            elvart = kell;
        }
        void Visszavon() { --darab; }
        // The current line is over.
        void Lezar() {
            if (elteroSor != 0 || szamoltSor == 0 || darab == 0) return;
            if (elvart == 0 ? darab % 2 != 0 : darab != elvart) {
                elteroSor = szamoltSor;
                elteroDarab = darab;
            }
        }
        // The first line that differs (0: none) and its count.
        SorSzam elteroSor = 0;
        int elteroDarab = 0;

      private:
        SorSzam szamoltSor = 0;
        int darab = 0;
        int elvart = 0;
    };

    const Betolto& betolto;
    const int keresettOszlop;
    const bool keresettSzam;
    bool vanNyito = false;
    bool fejlecKesz = false;
    bool nyitva = false;
    SorSzam nyitoSora = 0;
    int oszlopok = 0;
    int sorok = 0;
    SorSzam sorEleje = 0;
    int utolsoOszlop = -1;
    SorSzam utolsoSorEleje = 0;
    bool utolsoZaro = false;
    int rosszSor = -1;
    SorSzam rosszSora = 0;
    SorSzam rosszSorEleje = 0;
    std::size_t rosszHossz = 0;
    std::string rosszErtek;
    SoronkentSzamlalo ertekek;
    SoronkentSzamlalo idezojelek;

  private:
    SorSzam ertekSora = 0;
    bool gyujt = false;
    std::size_t hossz = 0;
    char elso = 0;
    std::string ertek;  // the first bytes of a value of the column asked about
};

// What one header line gives when it is read alone, up to its line end: its
// name, whether its ")" closes it there, whether the line ends right after a
// comma, and its first column at fault: an attribute name that holds the ","
// or the ")" after it had no type; a type that leaves a "(" open, counted by
// the grammar's rule (TipusMelysege), was cut at a comma inside its
// parentheses. The Cel of a table text reader.
class FejlecSorNyoma : public NemFigyel {
  public:
    enum class Hiba { NINCS, TIPUS_NELKUL, VESSZOS_TIPUS };

    void Nev(std::string&& n) { nev = std::move(n); }
    void Oszlop(std::string&& attrib, std::string&& tipus) {
        if (attrib.empty() && tipus.empty()) return;  // the line ended before it
        ++oszlopok;
        if (!tipus.empty()) ++tipusos;
        if (hiba != Hiba::NINCS) return;
        if (attrib.find_first_of(",)") != std::string::npos) {
            hiba = Hiba::TIPUS_NELKUL;
        } else if (TipusMelysege(tipus) > 0) {
            hiba = Hiba::VESSZOS_TIPUS;
        } else {
            return;
        }
        hibasAttrib = std::move(attrib);
        hibasTipus = std::move(tipus);
    }
    void FejlecVege() { zarva = true; }

    std::string nev;
    int oszlopok = 0;
    int tipusos = 0;  // columns with a type text
    bool zarva = false;
    bool vesszoUtan = false;  // the line ends right after a comma
    Hiba hiba = Hiba::NINCS;
    std::string hibasAttrib;  // the column at fault: its name as read,
    std::string hibasTipus;   // and its type text
};

// Reads line `sor` of the input alone as a block's header line, through the
// lines of a block and a table text's reader; false when the input's bytes
// cannot be read back or have no such line.
bool FejlecSortOlvas(const BemenetBajtjai& bemenet, SorSzam sor, FejlecSorNyoma& nyom) {
    BemenetBajtjai::Olvaso darabok(bemenet);
    SzovegOlvaso olvaso(&BemenetBajtjai::Olvaso::Darab, &darabok, false);
    int c = olvaso.Kovetkezo();
    for (SorSzam s = 1; s < sor && c != SzovegOlvaso::VEGE; c = olvaso.Kovetkezo()) {
        if (c == '\n') ++s;
    }
    if (c == SzovegOlvaso::VEGE) return false;
    TablaSzoveg<FejlecSorNyoma> gep(nyom);
    BlokkSorai sorok;
    for (; c != SzovegOlvaso::VEGE && c != '\n'; c = olvaso.Kovetkezo()) {
        sorok.Karakter(static_cast<char>(c), [&gep](char k) { gep.Karakter(k); });
    }
    using Allapot = TablaSzoveg<FejlecSorNyoma>::Allapot;
    nyom.vesszoUtan = !nyom.zarva && gep.getAllapot() == Allapot::OSZLOP_ELEJE && nyom.oszlopok > 0;
    gep.Vege();
    return true;
}

// Why the header on line `sor` never closes, where its line says it, for a
// detail ("its header on line 3 ..."); "" otherwise.
std::string FejlecOka(const BemenetBajtjai& bemenet, SorSzam sor) {
    FejlecSorNyoma nyom;
    if (!FejlecSortOlvas(bemenet, sor, nyom)) return "";
    const std::string fejlec = "its header on line " + std::to_string(sor);
    const std::string nemZarja = fejlec + " is not closed by its \")\"";
    if (nyom.hiba == FejlecSorNyoma::Hiba::VESSZOS_TIPUS) {
        const std::string alap = nyom.hibasTipus.substr(0, nyom.hibasTipus.find('('));
        return nemZarja + ": a type cannot hold a comma, so the type of " +
               Idezve(nyom.hibasAttrib) + " ends at the comma after " + Idezve(nyom.hibasTipus) +
               ", leaving a \"(\" open; write the type without a comma" +
               (alap.empty() ? std::string() : " (for example " + Idezve(alap) + ")");
    }
    if (nyom.hiba == FejlecSorNyoma::Hiba::TIPUS_NELKUL) {
        const std::size_t hol = nyom.hibasAttrib.find_first_of(",)");
        const std::string jel(1, nyom.hibasAttrib[hol]);
        if (hol == 0) {
            return nemZarja +
                   ": an attribute has neither a name nor a type (two commas in a row, or a "
                   "comma right before \")\"), so the \"" +
                   jel + "\" after it was read as the name of one more attribute";
        }
        const std::string nev = nyom.hibasAttrib.substr(0, hol);
        return nemZarja + ": every attribute needs a type (\"name type\", as in \"" + Lathato(nev) +
               " int\"), and " + Idezve(nev) + " has none, so the \"" + jel +
               "\" after it was read as part of its name";
    }
    if (nyom.vesszoUtan) {
        return fejlec +
               " ends after a comma, before its \")\": a header must stand on one line (the "
               "lines after it are data lines, whose spaces vanish)";
    }
    return "";
}

// The likely culprit of a fault seen on line `eddig`, for a detail: the
// first data line before it with a count of values other than the columns';
// "" when there is none.
std::string ErtekszamOka(const ElemzesNyoma& nyom, SorSzam eddig) {
    const SorSzam sor = nyom.ertekek.elteroSor;
    if (sor == 0 || sor >= eddig) return "";
    const int darab = nyom.ertekek.elteroDarab;
    return "; line " + std::to_string(sor) + " is the first data line that holds " +
           std::to_string(darab) + (darab == 1 ? " value" : " values") + ", not " +
           std::to_string(nyom.oszlopok) +
           " (rows are cut by value count, not by line: a value missing or extra there shifts "
           "every row after it)";
}

// Reads the input again up to block `blokk` and through it with `nyom`;
// false when the input has no such block (its bytes could not be read back).
bool BlokkotOlvas(Betolto& betolto, int blokk, ElemzesNyoma& nyom) {
    Lista<std::string> nevek;
    if (blokk < 0 || !betolto.FejlecetOlvas(nevek)) return false;
    for (int i = 0; i < blokk; ++i) {
        NemFigyel semmi;
        if (!betolto.KovetkezoBlokk(semmi)) return false;
    }
    return betolto.KovetkezoBlokk(nyom);
}

// Finds the first data line that begins like the header line of table
// `nev` ("nev(", spaces gone as in every data line): the header of a table
// with no empty line before it, read as a data line of the block above. The
// Cel of a table text reader, over every block of the input.
class FejlecKereso : public NemFigyel {
  public:
    FejlecKereso(const Betolto& betolto, const std::string& nev)
        : betolto(betolto), keresett(nev + "(") {}

    void Nev(std::string&& n) {
        if (talaltSor == 0) blokkNeve = std::move(n);
    }
    void ErtekKezdet(int) {
        const SorSzam sor = betolto.Sor();
        vizsgal = talaltSor == 0 && sor != elozoSor;
        elozoSor = sor;
        eleje.clear();
    }
    void ErtekBajt(char c) { ErtekBajtok(&c, 1); }
    void ErtekBajtok(const char* adat, std::size_t n) {
        if (!vizsgal) return;
        const std::size_t kell = keresett.size() - eleje.size();
        eleje.append(adat, n < kell ? n : kell);
        if (keresett.compare(0, eleje.size(), eleje) != 0) {
            vizsgal = false;
        } else if (eleje.size() == keresett.size()) {
            talaltSor = elozoSor;
            vizsgal = false;
        }
    }

    SorSzam talaltSor = 0;  // the line found, 0: none
    std::string blokkNeve;  // the name of the block it stands in

  private:
    const Betolto& betolto;
    const std::string keresett;
    SorSzam elozoSor = 0;  // the line of the last value begun
    bool vizsgal = false;
    std::string eleje;  // the first bytes of the value begun on a new line
};

// Why no table is named `nev`, where reading the input again tells: see NevHibaja.
std::string HianyzoNevOka(const std::string& nev, const BemenetBajtjai& bemenet) {
    BemenetBajtjai::Olvaso olvaso(bemenet);
    Betolto betolto(&BemenetBajtjai::Olvaso::Darab, &olvaso, false);
    Lista<std::string> nevek;
    if (!betolto.FejlecetOlvas(nevek)) return "";
    // The line of the join list's "(": a table's header there means the
    // file has no join line, and its attributes were read as the names.
    FejlecSorNyoma elso;
    const SorSzam nyito = betolto.NyitoSora();
    if (FejlecSortOlvas(bemenet, nyito, elso) && elso.zarva && !elso.nev.empty() &&
        KisBetus(elso.nev) != "join" && elso.oszlopok > 0 && elso.tipusos == elso.oszlopok &&
        elso.hiba == FejlecSorNyoma::Hiba::NINCS) {
        const std::string hol = nyito == 1
                                    ? std::string("the first line")
                                    : "line " + std::to_string(nyito) + ", the first with a \"(\",";
        return hol + " has no join list: it is the header of table " + Idezve(elso.nev) +
               ", but the first \"(\" of the file opens the join list \"join(T1, T2, ...)\", so "
               "that header's attributes were read as the names of the tables to join; put a "
               "line \"join(" +
               Lathato(elso.nev) + ", ...)\" naming them first, then an empty line";
    }
    FejlecKereso kereso(betolto, nev);
    while (kereso.talaltSor == 0 && betolto.KovetkezoBlokk(kereso)) {
    }
    if (kereso.talaltSor == 0) return "";
    return "its header line, " + Idezve(nev + "(") + " on line " +
           std::to_string(kereso.talaltSor) + ", stands inside the block of table " +
           Idezve(kereso.blokkNeve) + " before it, so it was read as a data line of " +
           Idezve(kereso.blokkNeve) +
           "; put an empty line before it (a line of spaces is not empty)";
}

// The whole budget of the run, for a detail: `keret`, the run's share, and
// where temporary files held in memory take a share of their own, theirs.
std::uint64_t EgeszKeret(const Keret& keret) { return keret.Osszes() + AtmenetiMemoriaResz(); }

}  // namespace

std::string MeretSzoveg(std::uint64_t bajt) {
    if (bajt < 1024) return std::to_string(bajt) + (bajt == 1 ? " byte" : " bytes");
    if (bajt < (std::uint64_t(1) << 20)) return std::to_string(bajt >> 10) + " KiB";
    if (bajt < (std::uint64_t(10) << 30)) return std::to_string(bajt >> 20) + " MiB";
    return std::to_string(bajt >> 30) + " GiB";
}

void AtmenetiHiba(int hibakod, bool olvasas, const Keret& keret) {
    if (!olvasas && AtmenetiMemoriaTele()) {
        const std::string miert =
            AtmenetiMappaTmpdirbol()
                ? "TMPDIR names a folder held in memory (a tmpfs)"
                : "the folder is held in memory (a tmpfs), as are the others that could take the "
                  "files";
        Vegzetes(NINCS_MEMORIA, "cannot write a temporary file in the folder \"" + AtmenetiMappa() +
                                    "\": " + miert +
                                    ", so what the temporary files hold there counts in the "
                                    "memory budget, and they may hold half of it (about " +
                                    MeretSzoveg(AtmenetiMemoriaResz()) + " of " +
                                    MeretSzoveg(EgeszKeret(keret)) +
                                    ", see NATJOIN_MEMORY); set TMPDIR to a folder on a disk");
    }
    Vegzetes(NINCS_MEMORIA, std::string(olvasas ? "cannot read back" : "cannot write") +
                                " a temporary file in the folder \"" + AtmenetiMappa() +
                                "\": " + RendszerOka(hibakod) +
                                "; what does not fit in the memory budget (about " +
                                MeretSzoveg(EgeszKeret(keret)) +
                                ", see NATJOIN_MEMORY) goes there (set TMPDIR for another folder)");
}

void KimenetIrasiHiba(const KimenetiFajl& fajl) {
    Vegzetes(FAJL_IRAS_HIBA,
             "cannot write the output file \"" + fajl.Nev() + "\": " + RendszerOka(fajl.Hibakod()) +
                 (fajl.Kozvetlen() ? "" : "; an existing file of that name was left as it was"));
}

void BemenetOlvasasiHiba(const BemenetBajtjai& bemenet, const Keret& keret) {
    const KimenetiFajl* masolat = bemenet.Masolat();
    if (masolat != nullptr && masolat->Hibas()) KimenetIrasiHiba(*masolat);
    if (masolat != nullptr) {
        Vegzetes(NINCS_MEMORIA,
                 "cannot read back the input's copy from the output's temporary "
                 "file beside \"" +
                     masolat->Nev() + "\": " + RendszerOka(masolat->Hibakod()) +
                     "; tables that do not fit in the memory budget (about " +
                     MeretSzoveg(EgeszKeret(keret)) +
                     ", see NATJOIN_MEMORY) are read again from there");
    }
    const AtmenetiFajl* sajat = bemenet.Sajat();
    if (sajat != nullptr && bemenet.SajatHibas()) AtmenetiHiba(sajat->Hibakod(), false, keret);
    AtmenetiHiba(sajat != nullptr && sajat->Hibakod() != 0 ? sajat->Hibakod() : EIO, true, keret);
}

std::string KisBetus(std::string szoveg) {
    for (char& c : szoveg) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return szoveg;
}

std::string Idezve(const std::string& ertek) { return Idezve(ertek, ertek.size()); }

std::string Idezve(const std::string& eleje, std::size_t hossz) {
    if (hossz <= IDEZETT_HOSSZ) return "\"" + Lathato(eleje) + "\"";
    return "\"" + Lathato(Eleje(eleje)) + "...\" (" + std::to_string(hossz) + " bytes)";
}

std::string TablaNevek(const Lista<Tabla>& tablak, int darab) {
    if (darab == 0) return "the file holds no table";
    const int kiirt = darab < 10 ? darab : 10;
    std::string nevek = "the tables in the file are ";
    int i = 0;
    tablak.Bejar([&](const Tabla& tabla) {
        if (i >= kiirt) return;
        if (i++ > 0) nevek += ", ";
        nevek += Idezve(tabla.getNev());
    });
    if (darab > kiirt) nevek += " and " + std::to_string(darab - kiirt) + " more";
    return nevek;
}

std::string JoinFejlecHibaja(const Betolto& betolto) {
    if (betolto.Ures()) return "the input file is empty: it has no join line \"join(T1, T2, ...)\"";
    const std::string utolso = std::to_string(betolto.UtolsoSor());
    if (betolto.NyitoSora() == 0) {
        return "the input has no \"(\" for the join line \"join(T1, T2, ...)\": it was looked for "
               "up to the end of the file (line " +
               utolso + ")";
    }
    return "the join line's \"(\" on line " + std::to_string(betolto.NyitoSora()) +
           " has no \")\": the names were read up to the end of the file (line " + utolso + ")";
}

std::string NevHibaja(const std::string& nev, const Lista<Tabla>& tablak, int bemenetiTablak,
                      const BemenetBajtjai* bemenet) {
    if (nev.empty()) {
        return "the join line names an empty table (two commas in a row, or a comma and spaces "
               "before \")\"); " +
               TablaNevek(tablak, bemenetiTablak);
    }
    if (bemenet != nullptr) {
        const std::string ok = HianyzoNevOka(nev, *bemenet);
        if (!ok.empty()) return "no table is named " + Idezve(nev) + ": " + ok;
    }
    // A name that differs only by bytes that do not show (a byte order mark
    // before a header pasted from another file), or only in case, is what
    // users mean most often.
    const std::string latszo = LathatatlanNelkul(nev);
    const std::string keresett = KisBetus(nev);
    std::string javaslat;
    int i = 0;
    tablak.Bejar([&](const Tabla& tabla) {
        if (i++ >= bemenetiTablak || !javaslat.empty()) return;
        const std::string& masik = tabla.NevSzoveg();
        if (LathatatlanNelkul(masik) == latszo) {
            javaslat = " (did you mean " + Idezve(masik) + "? the two differ only by " +
                       LathatatlanokLeirasa(masik + nev) + ")";
        } else if (masik.size() == nev.size() && KisBetus(masik) == keresett) {
            javaslat = " (did you mean " + Idezve(masik) + "?)";
        }
    });
    return "no table is named " + Idezve(nev) + javaslat +
           "; names are case-sensitive, and a table's name is what stands before \"(\" in its "
           "header; " +
           TablaNevek(tablak, bemenetiTablak);
}

std::string UresJoinOka(const Tabla& a, const Tabla& b, const Lista<std::string>& kozosek) {
    if (a.getSorokSzama() == 0) return "table " + Idezve(a.getNev()) + " has no rows";
    if (b.getSorokSzama() == 0) return "table " + Idezve(b.getNev()) + " has no rows";
    std::string nevek;
    kozosek.Bejar([&](const std::string& nev) {
        if (!nevek.empty()) nevek += ", ";
        nevek += nev;
    });
    return "no row of " + Idezve(a.getNev()) + " has the same values as a row of " +
           Idezve(b.getNev()) + " in the common attributes " + nevek +
           " (values must be equal texts: 10 and 010 differ, and so do 'x' and x)";
}

void TablatEllenoriz(const Tabla& tabla, int blokk, bool semaIs, const BemenetBajtjai& bemenet) {
    if (!tabla.Teljes()) {
        Vegzetes(HibasTabla(tabla.getNev()), HibaReszletek(bemenet).HianyosTabla(tabla, blokk));
    }
    SzovegIndex<int> latott;  // the names of the columns checked so far
    for (int oszlop = 0; oszlop < tabla.getOszlopokSzama(); ++oszlop) {
        const std::string& nev = tabla.AttribNev(oszlop);
        if (!tabla.OszlopRendben(oszlop)) {
            Vegzetes(HibasOszlop(tabla.getNev(), nev),
                     HibaReszletek(bemenet).RosszErtek(tabla, blokk, oszlop));
        }
        if (!semaIs) continue;
        // Built only when a name is refused.
        auto elutasit = [&](const std::string& miert) {
            Vegzetes(HibasOszlop(tabla.getNev(), nev), Tablanev(tabla) + miert);
        };
        if (nev == "-1") {
            elutasit("column " + std::to_string(oszlop + 1) +
                     " is named \"-1\", which a joined table cannot have; rename it");
        }
        if (nev.find('|') != std::string::npos) {
            elutasit("the column name " + Idezve(nev) +
                     " holds \"|\", which a joined table cannot have; rename it");
        }
        if (const int* elozo = latott.Keres(nev)) {
            elutasit("columns " + std::to_string(*elozo + 1) + " and " +
                     std::to_string(oszlop + 1) + " are both named " + Idezve(nev) +
                     "; a joined table needs distinct names");
        }
        latott.Betesz(&nev, oszlop);
    }
}

std::string HibaReszletek::HianyosTabla(const Tabla& tabla, int blokk) const {
    BemenetBajtjai::Olvaso olvaso(bemenet);
    Betolto betolto(&BemenetBajtjai::Olvaso::Darab, &olvaso, false);
    ElemzesNyoma nyom(betolto, -1, false);
    if (!BlokkotOlvas(betolto, blokk, nyom)) {
        return Tablanev(tabla) + "the table is incomplete" + (bemenet.Megvan() ? "" : SOROK_NELKUL);
    }
    const std::string fej = std::to_string(betolto.BlokkSora());
    std::string megjegyzes;
    // A header of spaces alone: the real header went into the data.
    if (betolto.BlokkFejleceUres() && betolto.BlokkSorKozben()) {
        megjegyzes = " (the spaces after the join line's \")\" on line " + fej +
                     " were read as the header and the lines after it as data: remove them)";
    } else if (betolto.BlokkFejleceUres()) {
        megjegyzes = " (line " + fej +
                     " holds only spaces, so it was read as the header and the lines after it "
                     "as data: remove the spaces)";
    }
    if (!nyom.vanNyito) {
        return Tablanev(tabla) + "its header on line " + fej + " has no \"(\"" + megjegyzes;
    }
    if (!nyom.fejlecKesz) {
        const std::string ok = megjegyzes.empty() && !betolto.BlokkSorKozben()
                                   ? FejlecOka(bemenet, betolto.BlokkSora())
                                   : std::string();
        if (!ok.empty()) return Tablanev(tabla) + ok;
        return Tablanev(tabla) + "its header, which starts on line " + fej + ", has no \")\"" +
               megjegyzes;
    }
    // The culprits of a fault that shows up later than where it is; not
    // where the header itself was misread.
    const bool okot = megjegyzes.empty();
    if (nyom.nyitva) {
        const SorSzam paratlan = nyom.idezojelek.elteroSor;
        const std::string ok =
            okot && paratlan != 0 && paratlan < nyom.nyitoSora
                ? "; line " + std::to_string(paratlan) +
                      " is the first line with an odd number of quotes, so a quote is likely "
                      "missing there (each quote closes the one before it, whatever line it "
                      "stands on)"
                : std::string();
        return Tablanev(tabla) + "a quote opened on line " + std::to_string(nyom.nyitoSora) +
               " never closes" + megjegyzes + ok;
    }
    const std::string oszlopok = std::to_string(tabla.getOszlopokSzama());
    if (nyom.utolsoZaro && nyom.utolsoOszlop > 0) {
        return Tablanev(tabla) + "its last row, which starts on line " +
               std::to_string(nyom.utolsoSorEleje) + ", has " + std::to_string(nyom.utolsoOszlop) +
               " of " + oszlopok + " values" + megjegyzes +
               (okot ? ErtekszamOka(nyom, nyom.utolsoSorEleje) : std::string());
    }
    return Tablanev(tabla) + "its data, which starts on line " + fej +
           ", does not end where a row of " + oszlopok + " values would end" + megjegyzes +
           (okot ? ErtekszamOka(nyom, INT_MAX) : std::string());
}

std::string HibaReszletek::RosszErtek(const Tabla& tabla, int blokk, int oszlop) const {
    const std::string& nev = tabla.AttribNev(oszlop);
    const bool szam = tabla.SzamOszlop(oszlop);
    const std::string kell = "column " + Idezve(nev) + " is " +
                             Kurtitva(tabla.TipusSzoveg(oszlop)) +
                             (szam ? ": its values take no quotes"
                                   : ": its values need single quotes (only a type that begins "
                                     "with a lowercase \"i\" takes unquoted values)");
    BemenetBajtjai::Olvaso olvaso(bemenet);
    Betolto betolto(&BemenetBajtjai::Olvaso::Darab, &olvaso, false);
    ElemzesNyoma nyom(betolto, oszlop, szam);
    if (!BlokkotOlvas(betolto, blokk, nyom) || nyom.rosszSor < 0) {
        return Tablanev(tabla) + "a value in the wrong form; " + kell +
               (bemenet.Megvan() ? "" : SOROK_NELKUL);
    }
    // A row that wraps over lines is named by the line it starts on as well.
    const std::string hol = nyom.rosszSora == nyom.rosszSorEleje
                                ? "line " + std::to_string(nyom.rosszSora)
                                : "starting on line " + std::to_string(nyom.rosszSorEleje) +
                                      ", the value on line " + std::to_string(nyom.rosszSora);
    std::string ertek;
    if (nyom.rosszHossz == 0) {
        ertek = "an empty value";
    } else {
        ertek = "the value " + Idezve(nyom.rosszErtek, nyom.rosszHossz);
    }
    return "table " + Idezve(tabla.getNev()) + ", row " + std::to_string(nyom.rosszSor + 1) + " (" +
           hol + "): " + ertek + " in column " + Idezve(nev) + "; " + kell +
           ErtekszamOka(nyom, nyom.rosszSora);
}
