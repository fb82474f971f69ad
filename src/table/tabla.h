#ifndef NATJOIN_TABLE_TABLA_H_
#define NATJOIN_TABLE_TABLA_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "containers/lista.h"
#include "containers/szoveg_index.h"
#include "table/fejlec_melyseg.h"
#include "table/par_nezet.h"
#include "table/tabla_ertekek.h"

// Tabla is one relation: a name, attribute names with their type texts, and
// the cell values. Each column has two lists: the numeric list takes the
// values that do not begin with a single quote, the text list those that do
// (quotes kept). A column whose type text begins with a lowercase 'i' is read
// from its numeric list, every other from its text list.
//
// The values are held once (TablaErtekek), in the order they were filed; a
// column's lists are the values of its rows that belong to them, in row
// order. A join's result may instead hold only the rows it pairs (ParNezet).
//
// A table is built once, and only read and copied after that: everything a
// query needs is made while it is built, so a const table is never written
// and may be read from several threads at once. Every copy is deep: a copy
// of pairs holds its own cells.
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
    // (the grammar: table/nyelvtan.h). Never reads past the end of `szoveg`.
    // A text that ends before the header is complete, or whose data does not
    // end at a bar where a row would begin, leaves the table incomplete
    // (Teljes() is false). Throws std::length_error at INT_MAX rows or columns.
    // REQUIRES: called once, on a table fresh from Tabla().
    void TablatKeszit(const std::string& szoveg);

    // Building a join's result from its parts, as parsing its text would:
    // first the schema, then each row's values in column order, each row
    // closed by SortLezar (or, for a table of pairs, Parokat and Par).
    // The schema of a pair's result: named "result", a's columns, then b's
    // columns listed in `maradoB` (`marado` of them). Where `atadoA` is a, a
    // is left without its attribute names and types, which the result takes
    // instead of copies (a's values stay readable for the pass, nothing
    // else of it).
    // REQUIRES: on a fresh table; a and b complete, with sound columns.
    void EredmenySema(const Tabla& a, const Tabla& b, const int* maradoB, int marado,
                      Tabla* atadoA = nullptr);
    // The same from lists of names and types. REQUIRES: equal lengths, at least one.
    void SemaBeallit(const std::string& ujNev, const Lista<std::string>& attribok,
                     const Lista<std::string>& tipusok);
    // Files `ertek` by its first character: a quote sends it to the text list.
    void ErtekFelvesz(int oszlop, std::string_view ertek) {
        ertekek.Felvesz(ertek);
        if (!Idezett(ertek)) ++oszlopok[oszlop].szamDarab;
    }
    // For a result with EredmenySema: files the values of row `sor` of a
    // (its first columns) in one step, or one value of a column of b; every
    // value lies in its column's chosen list, as it did in a or b, and
    // EredmenySorokKesz counts them so once every row is in.
    void SorMasol(const Tabla& a, int sor);
    // For a result with EredmenySema: its `sorok` rows, their cells back to
    // back in column order, all at once.
    void EredmenySorok(TablaErtekek&& cellak, int sorok);
    void EredmenyErtek(std::string_view ertek) { ertekek.Felvesz(ertek); }
    void EredmenySorokKesz();
    // Room for `sorok` more rows of values taking `bajt` bytes in all.
    void Foglal(std::size_t sorok, std::size_t bajt) {
        ertekek.Foglal(sorok * std::size_t(oszlopokSzama), bajt);
    }
    // Closes a row. Throws std::length_error when the row count is at INT_MAX.
    void SortLezar();
    // Makes the table one of `parok` pairs of rows of `a` and `b` (see
    // ParNezet), filed by Par in order.
    // REQUIRES: EredmenySema with the same a and b; the tables whose cells
    // a and b show outlive this one.
    void Parokat(const Tabla& a, const Tabla& b, const int* maradoB, int marado, int parok);
    void Par(const Tabla& a, const Tabla& b, int sorA, int sorB) {
        parok->Par(a.ParOldala(), b.ParOldala(), sorA, sorB, sorokSzama);
        SortLezar();
    }

    std::string getNev() const { return nev; }
    // The name without the copy; valid while the table lives.
    const std::string& NevSzoveg() const { return nev; }
    int getOszlopokSzama() const { return oszlopokSzama; }
    int getSorokSzama() const { return sorokSzama; }
    // Copies of the attribute names and of the type texts, in column order.
    Lista<std::string> Attrib() const { return attrib; }
    Lista<std::string> getTipus() const { return tipus; }
    // Attribute name and type text of a column without copying the lists.
    // REQUIRES: 0 <= oszlop < getOszlopokSzama().
    const std::string& AttribNev(int oszlop) const { return *oszlopok[oszlop].attrib; }
    const std::string& TipusSzoveg(int oszlop) const { return *oszlopok[oszlop].tipus; }
    // True iff column `oszlop` is read from its numeric list.
    bool SzamOszlop(int oszlop) const { return oszlopok[oszlop].szamos; }
    // How the type texts' parentheses would read back in one header line.
    const FejlecMelyseg& Melyseg() const { return melyseg; }

    // True iff the header was read whole and the closing bar found.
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
    // The value filed for row `sor` in column `oszlop`, whichever list it lies in.
    // REQUIRES: 0 <= sor < getSorokSzama(), 0 <= oszlop < getOszlopokSzama().
    std::string_view Ertek(int sor, int oszlop) const {
        if (parok) return parok->Ertek(sor, oszlop);
        return ertekek.Ertek(std::size_t(sor) * std::size_t(oszlopokSzama) + std::size_t(oszlop));
    }
    // Fetches into the cache ahead of use: where row `sor`'s values end, and
    // (once that is at hand) the values themselves. No-ops for pairs.
    // REQUIRES: 0 <= sor < getSorokSzama().
    void SortElohoz(int sor) const {
        if (!parok) ertekek.VegetElohoz(std::size_t(sor) * std::size_t(oszlopokSzama));
    }
    void ErtekeketElohoz(int sor) const {
        if (!parok) ertekek.BajtokatElohoz(std::size_t(sor) * std::size_t(oszlopokSzama));
    }
    // How many bytes the values of row `sor` take.
    // REQUIRES: 0 <= sor < getSorokSzama().
    std::size_t SorBajtjai(int sor) const;
    // The values of the column's chosen list, each preceded by one space.
    std::string getOszlop(int oszlop) const;

    // The bytes the values take (for a table of pairs, its row numbers).
    std::size_t Koltseg() const {
        return ertekek.Koltseg() + (parok ? parok->Koltseg(sorokSzama) : 0);
    }
    // True iff the table's values are not held: the input they came from was
    // too large for them, and they are read again from its copy when they are
    // needed (the cells cannot be asked for; everything else can). Its block
    // began at BlokkHelye in the copy.
    bool Lusta() const { return lusta; }
    std::uint64_t BlokkHelye() const { return blokkHelye; }
    void BlokkHelyetBeallit(std::uint64_t hely) { blokkHelye = hely; }
    // For a result with EredmenySema whose `sorok` rows went elsewhere: it
    // holds none of them (Lusta), its columns sound as a result's are.
    void SorokMasutt(int sorok);
    // How many bytes the table's cells take, held or not.
    std::uint64_t CellakBajtjai() const;
    // True iff the table holds pairs of rows of other tables.
    bool Parokbol() const { return parok != nullptr; }
    // How many tables' rows a row of this table stands for (1 unless Parokbol).
    int ParForrasok() const { return parok ? parok->Forrasok() : 1; }
    // What a view of pairs of this table's rows needs of it (see ParNezet).
    ParOldal ParOldala() const { return ParOldal{&ertekek, oszlopokSzama, parok.get()}; }

  private:
    friend class TablaEpito;

    // What the table knows of each column.
    struct Oszlop {
        const std::string* attrib;
        const std::string* tipus;
        int szamDarab;  // its values that lie in its numeric list
        bool szamos;    // its type text names the numeric list
    };

    // Once the names and types are in the lists: the columns, their kinds,
    // the name index of a wide table and the header's depths.
    void SemaKesz();
    // Once the values are in: gives back unused room, and lists the rows of
    // the chosen list of every column whose values lie in both lists.
    void ErtekekKesz();
    void TombokotElenged() noexcept;
    static bool Idezett(std::string_view ertek) { return !ertek.empty() && ertek[0] == '\''; }
    // How many values column `oszlop` holds (its rows, and the last row when cut short).
    int OszlopErtekei(int oszlop) const;
    // How many values lie in the list column `oszlop` is read from.
    int ValasztottDarab(int oszlop) const {
        if (parok) return sorokSzama;
        const int szam = oszlopok[oszlop].szamDarab;
        return SzamOszlop(oszlop) ? szam : OszlopErtekei(oszlop) - szam;
    }

    Lista<std::string> attrib;
    Lista<std::string> tipus;
    TablaErtekek ertekek;
    std::unique_ptr<ParNezet> parok;
    // oszlopokSzama entries, once the header is read, in room for oszlopHely.
    Oszlop* oszlopok = nullptr;
    int oszlopHely = 0;
    // Per column whose values lie in both lists: the rows of its chosen list's values.
    int** valasztottak = nullptr;
    int oszlopokSzama = 0;
    int sorokSzama = 0;
    std::string nev;
    bool teljes = false;
    bool lusta = false;
    std::uint64_t lustaErtekek = 0;  // the values filed, where they are not held
    std::uint64_t lustaBajtok = 0;   // and their bytes
    std::uint64_t blokkHelye = 0;
    FejlecMelyseg melyseg;
    // The last position of every attribute name, for a table of more than
    // KIS_TABLA columns.
    SzovegIndex<int> nevIndex;
    static constexpr int KIS_TABLA = 16;
};

// The header line of a table: name(attribute type, attribute type, ...).
// REQUIRES: both lists have the same length.
std::string FejlecSzoveg(const std::string& nev, const Lista<std::string>& attribok,
                         const Lista<std::string>& tipusok);

#endif  // NATJOIN_TABLE_TABLA_H_
