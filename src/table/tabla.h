#ifndef NATJOIN_TABLE_TABLA_H_
#define NATJOIN_TABLE_TABLA_H_

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

#include "containers/bajt_tar.h"
#include "containers/lista.h"
#include "containers/nagy_tomb.h"
#include "containers/szoveg_index.h"
#include "table/cella_vegek.h"

// What a parse of a table text saw, for error reports: where the data part
// begins, the last value filed, and the first value of column keresettOszlop
// that lies in the other list than the one its type text names.
struct ElemzesNyoma {
    static constexpr std::size_t NINCS = static_cast<std::size_t>(-1);

    // Set before the parse: the column asked about (-1: none), and whether
    // its type text names the numeric list.
    int keresettOszlop = -1;
    bool keresettSzam = false;

    std::size_t adatKezdete = NINCS;  // NINCS: the header is incomplete
    std::size_t sorKezdete = 0;       // the first value of the last row begun
    int utolsoSor = -1;
    int utolsoOszlop = -1;
    std::size_t utolsoKezdete = 0;
    std::size_t utolsoHossza = 0;
    int rosszSor = -1;
    std::size_t rosszSorKezdete = 0;
    std::size_t rosszKezdete = 0;
    std::size_t rosszHossza = 0;

    void AdatKezdet(std::size_t p) { adatKezdete = p; }
    void Ertek(int sor, int oszlop, const std::string& szoveg, std::size_t kezdet,
               std::size_t hossz) {
        if (oszlop == 0) sorKezdete = kezdet;
        utolsoSor = sor;
        utolsoOszlop = oszlop;
        utolsoKezdete = kezdet;
        utolsoHossza = hossz;
        if (oszlop != keresettOszlop || rosszSor >= 0) return;
        const bool szam = hossz == 0 || szoveg[kezdet] != '\'';
        if (szam != keresettSzam) {
            rosszSor = sor;
            rosszSorKezdete = sorKezdete;
            rosszKezdete = kezdet;
            rosszHossza = hossz;
        }
    }
};

// Tabla is one relation: a name, attribute names with their type texts, and
// the cell values. Each column has two lists: the numeric list takes the
// values that do not begin with a single quote, the text list those that do
// (quotes kept). A column whose type text begins with a lowercase 'i' is read
// from its numeric list, every other from its text list.
//
// The values' bytes are held once, back to back in the order they were filed
// (row by row), with the end of each; a column's lists are the values of its
// rows that belong to them, in row order. A join's result may instead hold
// only the row numbers of the rows it pairs (Parokat), its cells read from
// the tables they came from.
//
// A table is built once, by TablatKeszit on a fresh Tabla(), and only read and
// copied after that. Every copy is deep: a copy of pairs holds its own cells.
class Tabla {
  public:
    Tabla() = default;
    Tabla(const Tabla& masik);
    Tabla(Tabla&& masik) noexcept;
    Tabla& operator=(const Tabla& masik);
    Tabla& operator=(Tabla&& masik) noexcept;
    ~Tabla();

    // Fills the table from one table text:
    //   name(attr type, attr type, ...) values... |
    // Values are separated by commas or spaces and cut into rows of
    // getOszlopokSzama() values; the bar ends the data where a row would begin.
    // Never reads past the end of `szoveg`. A text that ends before the header
    // is complete, or whose data does not end at a bar where a row would begin,
    // leaves the table incomplete (Teljes() is false).
    // REQUIRES: called once, on a table fresh from Tabla().
    void TablatKeszit(const std::string& szoveg);
    // The same, telling `nyom` what the parse saw.
    void TablatKeszit(const std::string& szoveg, ElemzesNyoma& nyom);

    // Builds a table from its parts, as TablatKeszit would from their text:
    // first the schema, then each row's values in column order.
    // REQUIRES: SemaBeallit once, on a fresh table, with lists of equal length
    // (at least one); each row gets one ErtekFelvesz per column, in column
    // order, then SortLezar.
    void SemaBeallit(const std::string& ujNev, const Lista<std::string>& attribok,
                     const Lista<std::string>& tipusok);
    // Files `ertek` by its first character: a quote sends it to the text list.
    void ErtekFelvesz(int oszlop, std::string_view ertek) {
        ertekek.Hozzaad(ertek.data(), ertek.size());
        vegek.Betesz(ertekek.Hossz());
        if (ertek.empty() || ertek[0] != '\'') ++szamDarab[oszlop];
    }
    // Room for `sorok` more rows of values taking `bajt` bytes in all.
    void Foglal(std::size_t sorok, std::size_t bajt);
    // Throws std::length_error when the row count is at INT_MAX.
    void SortLezar();

    std::string getNev() const { return nev; }
    // The name without the copy; valid while the table lives.
    const std::string& NevSzoveg() const { return nev; }
    int getOszlopokSzama() const { return oszlopokSzama; }
    int getSorokSzama() const { return sorokSzama; }
    // Copies of the attribute names and of the type texts, in column order.
    Lista<std::string> Attrib() const { return attrib; }
    Lista<std::string> getTipus() const { return tipus; }

    // True iff TablatKeszit read a whole header and found the closing bar.
    bool Teljes() const { return teljes; }
    // True iff every value of column `oszlop` lies in the list its type text names.
    // REQUIRES: 0 <= oszlop < getOszlopokSzama().
    bool OszlopRendben(int oszlop) const { return ValasztottDarab(oszlop) == sorokSzama; }

    // The attribute names, each preceded by one space ("" for an empty table).
    std::string getAttrib() const;
    // The position of the last column named `nev`, or -1.
    int OszlopIndex(const std::string& nev) const;
    // A copy of the cell at `sor`, `oszlop`, from the list that the column's type
    // text names (a negative `sor` means 0). Throws std::out_of_range when that
    // list has no such row.
    std::string ElemetKerdez(int sor, int oszlop) const { return std::string(Cella(sor, oszlop)); }
    // The same cell without the copy; valid while the table lives.
    std::string_view Cella(int sor, int oszlop) const;
    // The cell of row `sor` in column `oszlop`, unchecked.
    // REQUIRES: Teljes(), OszlopRendben(oszlop), 0 <= sor < getSorokSzama().
    std::string_view Ertek(int sor, int oszlop) const {
        if (nezet) return nezet->Ertek(sor, oszlop);
        return ErtekSzama(std::size_t(sor) * std::size_t(oszlopokSzama) + std::size_t(oszlop));
    }
    // Fetch into the cache ahead of use: where row `sor`'s values end, and
    // (once that is at hand) the values themselves.
    // REQUIRES: Teljes(), 0 <= sor < getSorokSzama().
    void SortElohoz(int sor) const {
        if (!nezet) vegek.Elohoz(std::size_t(sor) * std::size_t(oszlopokSzama));
    }
    void ErtekeketElohoz(int sor) const {
        if (nezet) return;
        CimetElohoz(ertekek.Adat() + vegek[std::size_t(sor) * std::size_t(oszlopokSzama)]);
    }
    // The values of the column's chosen list, each preceded by one space.
    std::string getOszlop(int oszlop) const;

    // Calls `f` with every stored value: column by column, the numeric list,
    // then the text list.
    template <typename F>
    void ErtekeketBejar(F f) const {
        for (int o = 0; o < oszlopokSzama; ++o) {
            const int ertekei = OszlopErtekei(o);
            for (bool szovegek : {false, true}) {
                for (int sor = 0; sor < ertekei; ++sor) {
                    const std::string_view ertek = Ertek(sor, o);
                    if (Idezett(ertek) == szovegek) f(ertek);
                }
            }
        }
    }
    // The bytes the values take, with their ends.
    std::size_t Koltseg() const {
        return ertekek.Kapacitas() + vegek.Bajtok() + (nezet ? nezet->Koltseg(sorokSzama) : 0);
    }
    // What storing a value of `hossz` bytes costs, at least.
    static std::size_t CellaKoltseg(std::size_t hossz) { return hossz + CellaVegek::kBejegyzes; }

    // A table whose rows are pairs of rows of `a` and `b` (a join's result):
    // its columns are a's, then b's columns listed in `maradoB`. It holds only
    // the pairs' row numbers: the cells stay where they are, and a table made
    // of such pairs reaches the cells of the tables they came from.
    // REQUIRES: SemaBeallit with the matching schema and no row yet; a and b
    // are complete with sound columns, and the tables whose cells they show
    // outlive this one; then Parokat once with the pairs' count, and Par
    // (with the same a and b) for each pair in order.
    void Parokat(const Tabla& a, const Tabla& b, const int* maradoB, int parok);
    void Par(const Tabla& a, const Tabla& b, int sorA, int sorB);
    // What one row of such a table of pairs costs.
    static std::size_t ParKoltseg(const Tabla& a, const Tabla& b);
    // True iff the table holds pairs of rows of other tables.
    bool Parokbol() const { return nezet != nullptr; }
    // How many tables' rows a row of this table stands for (1 unless Parokbol).
    int ParForrasok() const { return nezet ? nezet->forrasokSzama : 1; }

    // Attribute name and type text of a column without copying the lists.
    // REQUIRES: 0 <= oszlop < getOszlopokSzama().
    const std::string& AttribNev(int oszlop) const { return attrib.LekerdezRef(oszlop); }
    const std::string& TipusSzoveg(int oszlop) const { return tipus.LekerdezRef(oszlop); }

    // True iff column `oszlop` is read from its numeric list.
    bool SzamOszlop(int oszlop) const { return szamosOszlopok[oszlop]; }

  private:
    friend class TablaEpito;
    // The rows of a table of pairs: per source table, the row number of
    // every row; per column, its source and the column there.
    struct Nezet {
        int forrasokSzama = 0;
        std::unique_ptr<const Tabla*[]> forrasok;
        std::unique_ptr<NagyTomb<int>[]> sorok;
        std::unique_ptr<int[]> oszlopForras;
        std::unique_ptr<int[]> forrasOszlop;
        std::string_view Ertek(int sor, int oszlop) const {
            const int f = oszlopForras[oszlop];
            return forrasok[f]->Ertek(sorok[f][std::size_t(sor)], forrasOszlop[oszlop]);
        }
        std::size_t Koltseg(int sorokSzama) const {
            return std::size_t(forrasokSzama) * std::size_t(sorokSzama) * sizeof(int);
        }
    };

    template <typename Figyelo>
    void Elemez(const std::string& szoveg, Figyelo& figyelo);
    // Parses the header from `szoveg` and leaves `p` after its ")"; false
    // when the text ends first (the table is then incomplete).
    bool FejlecetElemez(const std::string& szoveg, std::size_t& p);
    void OszlopokatLetrehoz();
    void TombokotElenged() noexcept;
    static bool Idezett(std::string_view ertek) { return !ertek.empty() && ertek[0] == '\''; }
    std::string_view ErtekSzama(std::size_t k) const {
        const std::size_t kezdet = vegek[k];
        return std::string_view(ertekek.Adat() + kezdet, vegek[k + 1] - kezdet);
    }
    // How many values column `oszlop` holds (its rows, and the last row when cut short).
    int OszlopErtekei(int oszlop) const;
    // How many values lie in the list column `oszlop` is read from.
    int ValasztottDarab(int oszlop) const {
        if (nezet) return sorokSzama;
        return SzamOszlop(oszlop) ? szamDarab[oszlop] : OszlopErtekei(oszlop) - szamDarab[oszlop];
    }

    Lista<std::string> attrib;
    Lista<std::string> tipus;
    // The values' bytes and where each ends.
    BajtTar ertekek;
    CellaVegek vegek;
    // Per column: how many of its values lie in its numeric list, and whether
    // its type text names the numeric list.
    int* szamDarab = nullptr;
    bool* szamosOszlopok = nullptr;
    std::unique_ptr<Nezet> nezet;
    // Per column whose values lie in both lists, built when a cell of it is
    // asked for: the rows of its chosen list's values.
    mutable int** valasztottak = nullptr;
    int oszlopokSzama = 0;
    int sorokSzama = 0;
    std::string nev;
    bool teljes = false;
    // The last position of every attribute name, built by the first
    // OszlopIndex on a wide table; never copied (a copy builds its own).
    mutable SzovegIndex<int> nevIndex;
    mutable bool nevIndexKesz = false;
};

#endif  // NATJOIN_TABLE_TABLA_H_
