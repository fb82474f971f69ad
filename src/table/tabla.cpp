// Building and copying a Tabla.
#include "table/tabla.h"

#include <climits>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "table/nyelvtan.h"
#include "table/tabla_epito.h"

// Copies the lists, then lets SemaKesz rebuild the columns so that they point into this copy's
// lists, not into `masik`'s. `parok` and `valasztottak` are not copied: a source made of pairs is
// flattened into owned cells, and ErtekekKesz rebuilds the chosen-row lists.
Tabla::Tabla(const Tabla& masik)
    : attrib(masik.attrib),
      tipus(masik.tipus),
      ertekek(masik.ertekek),
      sorokSzama(masik.sorokSzama),
      nev(masik.nev),
      teljes(masik.teljes),
      lusta(masik.lusta),
      lustaErtekek(masik.lustaErtekek),
      lustaBajtok(masik.lustaBajtok),
      blokkHelye(masik.blokkHelye) {
    try {
        SemaKesz();
        // SemaKesz set every count to zero, so the counts are taken from `masik` only after it has
        // run.
        for (int o = 0; o < oszlopokSzama; ++o) oszlopok[o].szamDarab = masik.oszlopok[o].szamDarab;
        if (masik.parok) {
            // A copy holds its own cells: it may outlive the tables the pairs come from.
            const int sorok = sorokSzama;
            // The row count starts again from zero so that SortLezar counts each flattened row
            // back up. Foglal reserves sorok * oszlopokSzama values, e.g. 3 rows of 4 columns
            // reserves 12.
            sorokSzama = 0;
            Foglal(std::size_t(sorok), 0);
            for (int sor = 0; sor < sorok; ++sor) {
                for (int o = 0; o < oszlopokSzama; ++o) ertekek.Felvesz(masik.parok->Ertek(sor, o));
                SortLezar();
            }
        }
        // With no pairs left, this rebuilds `valasztottak` for columns whose values lie in both
        // lists, unless the table is lazy.
        ErtekekKesz();
    } catch (...) {
        // A constructor that throws gets no destructor call, so the column arrays are freed here
        // before rethrowing.
        TombokotElenged();
        throw;
    }
}

// The members start at their defaults (null arrays), so the move assignment's TombokotElenged
// frees nothing.
Tabla::Tabla(Tabla&& masik) noexcept { *this = std::move(masik); }

Tabla& Tabla::operator=(const Tabla& masik) {
    // The copy is made into a temporary first. If it throws, *this is left as it was.
    if (this != &masik) *this = Tabla(masik);
    return *this;
}

Tabla& Tabla::operator=(Tabla&& masik) noexcept {
    if (this == &masik) return *this;
    // This table's own arrays are freed before it takes `masik`'s pointers.
    TombokotElenged();
    attrib = std::move(masik.attrib);
    tipus = std::move(masik.tipus);
    ertekek = std::move(masik.ertekek);
    parok = std::move(masik.parok);
    nevIndex = std::move(masik.nevIndex);
    oszlopok = masik.oszlopok;
    oszlopHely = masik.oszlopHely;
    valasztottak = masik.valasztottak;
    oszlopokSzama = masik.oszlopokSzama;
    sorokSzama = masik.sorokSzama;
    nev = std::move(masik.nev);
    teljes = masik.teljes;
    lusta = masik.lusta;
    lustaErtekek = masik.lustaErtekek;
    lustaBajtok = masik.lustaBajtok;
    blokkHelye = masik.blokkHelye;
    melyseg = masik.melyseg;
    // `masik` gives up its raw arrays so that its destructor cannot free what this table now owns.
    masik.oszlopok = nullptr;
    masik.oszlopHely = 0;
    masik.valasztottak = nullptr;
    masik.oszlopokSzama = masik.sorokSzama = 0;
    masik.teljes = masik.lusta = false;
    masik.lustaErtekek = masik.lustaBajtok = 0;
    masik.melyseg = FejlecMelyseg();
    return *this;
}

Tabla::~Tabla() { TombokotElenged(); }

void Tabla::TombokotElenged() noexcept {
    if (valasztottak != nullptr) {
        // The array was zero-initialized, so columns that needed no list hold null, and delete[]
        // on null does nothing.
        for (int i = 0; i < oszlopokSzama; ++i) delete[] valasztottak[i];
        delete[] valasztottak;
        valasztottak = nullptr;
    }
    delete[] oszlopok;
    oszlopok = nullptr;
    oszlopHely = 0;
}

void Tabla::SemaKesz() {
    oszlopokSzama = attrib.Elemszam();
    // A table with no columns keeps `oszlopok` null.
    if (oszlopokSzama == 0) return;
    oszlopok = new Oszlop[oszlopokSzama];
    oszlopHely = oszlopokSzama;
    int i = 0;
    // Both lists are walked in step: their nodes stay where they are while
    // the table lives, and moving the lists keeps them.
    attrib.Bejar([&](const std::string& a) { oszlopok[i++].attrib = &a; });
    i = 0;
    tipus.Bejar([&](const std::string& t) {
        // The column kind rule: a type text beginning with a lowercase 'i'
        // names the numeric list.
        oszlopok[i].tipus = &t;
        oszlopok[i].szamDarab = 0;
        // For example, "int" gives a numeric column, while "Int" and an empty type give text
        // columns.
        oszlopok[i].szamos = !t.empty() && t[0] == 'i';
        melyseg.Tipus(t);
        ++i;
    });
    // Tables of at most KIS_TABLA columns get no name index.
    if (oszlopokSzama > KIS_TABLA) {
        for (int o = 0; o < oszlopokSzama; ++o) nevIndex.Betesz(oszlopok[o].attrib, o);
    }
}

void Tabla::ErtekekKesz() {
    ertekek.Zsugorit();
    // This is skipped for pairs, for lazy tables, and where the lists were already built.
    if (parok || lusta || valasztottak != nullptr) return;
    for (int o = 0; o < oszlopokSzama; ++o) {
        const int valasztott = ValasztottDarab(o);
        const int ertekei = OszlopErtekei(o);
        // When all or none of the column's values lie in its chosen list, a value's row is its
        // position in that list, so no list is stored.
        if (valasztott == ertekei || valasztott == 0) continue;
        if (valasztottak == nullptr) valasztottak = new int*[oszlopokSzama]();
        int* sorok = valasztottak[o] = new int[valasztott];
        int k = 0;
        for (int s = 0; s < ertekei; ++s) {
            // A value belongs to the chosen list when its being quoted differs from the column
            // being numeric. For example, a numeric column with 1, 'a', 2 stores rows {0, 2}.
            if (Idezett(Ertek(s, o)) != SzamOszlop(o)) sorok[k++] = s;
        }
    }
}

void Tabla::SemaBeallit(const std::string& ujNev, const Lista<std::string>& attribok,
                        const Lista<std::string>& tipusok) {
    nev = ujNev;
    attrib = attribok;
    tipus = tipusok;
    SemaKesz();
    teljes = true;
}

void Tabla::EredmenySema(const Tabla& a, const Tabla& b, const int* maradoB, int marado,
                         Tabla* atadoA) {
    nev = "result";
    teljes = true;
    const int oszlopokA = a.oszlopokSzama;
    // This check keeps oszlopokA + marado from overflowing int.
    if (oszlopokA > INT_MAX - marado) throw std::length_error("Tabla: too many columns");
    oszlopokSzama = oszlopokA + marado;
    if (atadoA == &a && a.valasztottak == nullptr) {
        // a's names and types move here with their nodes, which keeps what
        // points at them (its columns, its name index) valid; its columns
        // move too, in room that grows by doubling.
        attrib = std::move(atadoA->attrib);
        tipus = std::move(atadoA->tipus);
        nevIndex = std::move(atadoA->nevIndex);
        oszlopok = atadoA->oszlopok;
        oszlopHely = atadoA->oszlopHely;
        atadoA->oszlopok = nullptr;
        atadoA->oszlopHely = 0;
        if (oszlopHely < oszlopokSzama) {
            // The room doubles unless doubling would overflow or still fall short. For example,
            // room 3 and 5 columns gives 6, while room 3 and 8 columns gives 8.
            const int ujHely = oszlopHely > INT_MAX / 2 || 2 * oszlopHely < oszlopokSzama
                                   ? oszlopokSzama
                                   : 2 * oszlopHely;
            Oszlop* uj = new Oszlop[ujHely];
            // Oszlop holds only pointers, an int and a bool, so a byte copy moves it whole.
            if (oszlopokA > 0) std::memcpy(uj, oszlopok, sizeof(Oszlop) * std::size_t(oszlopokA));
            delete[] oszlopok;
            oszlopok = uj;
            oszlopHely = ujHely;
        }
    } else {
        attrib = a.attrib;
        tipus = a.tipus;
        oszlopok = new Oszlop[oszlopokSzama];
        oszlopHely = oszlopokSzama;
        int i = 0;
        attrib.Bejar([&](const std::string& s) { oszlopok[i++].attrib = &s; });
        i = 0;
        tipus.Bejar([&](const std::string& s) {
            oszlopok[i].tipus = &s;
            oszlopok[i].szamos = a.oszlopok[i].szamos;
            ++i;
        });
        // A null `atadoA` marks that no name index came along, so the index is built from column
        // 0.
        atadoA = nullptr;
    }
    melyseg = a.melyseg;
    for (int k = 0; k < marado; ++k) {
        const Oszlop& forras = b.oszlopok[maradoB[k]];
        Oszlop& o = oszlopok[oszlopokA + k];
        attrib.Betesz(*forras.attrib);
        tipus.Betesz(*forras.tipus);
        // These point at the nodes just appended. List nodes do not move, so the pointers stay
        // valid as later names are added.
        o.attrib = &attrib.LekerdezRef(attrib.Elemszam() - 1);
        o.tipus = &tipus.LekerdezRef(tipus.Elemszam() - 1);
        o.szamos = forras.szamos;
        melyseg.Tipus(*forras.tipus);
    }
    if (oszlopokSzama > KIS_TABLA) {
        // A wide a brought its index along: only b's names are new to it.
        const int elso = atadoA != nullptr && oszlopokA > KIS_TABLA ? oszlopokA : 0;
        for (int o = elso; o < oszlopokSzama; ++o) nevIndex.Betesz(oszlopok[o].attrib, o);
    }
}

void Tabla::SorMasol(const Tabla& a, int sor) {
    const int oszlopokA = a.oszlopokSzama;
    if (a.parok) {
        for (int o = 0; o < oszlopokA; ++o) ertekek.Felvesz(a.parok->Ertek(sor, o));
        return;
    }
    // Row `sor` of `a` is oszlopokA consecutive values. For example, with 3 columns, row 2 is
    // values 6 to 8.
    ertekek.Hozzafuz(a.ertekek, std::size_t(sor) * std::size_t(oszlopokA), std::size_t(oszlopokA));
}

void Tabla::EredmenySorok(TablaErtekek&& cellak, int sorok) {
    ertekek = std::move(cellak);
    ertekek.Zsugorit();
    sorokSzama = sorok;
    EredmenySorokKesz();
}

void Tabla::SorokMasutt(int sorok) {
    sorokSzama = sorok;
    lusta = true;
    // The product is taken in 64 bits, because rows times columns can pass INT_MAX.
    lustaErtekek = std::uint64_t(sorok) * std::uint64_t(oszlopokSzama);
    EredmenySorokKesz();
}

std::uint64_t Tabla::CellakBajtjai() const {
    if (lusta) return lustaBajtok;
    if (!parok) return ertekek.Hossz();
    std::uint64_t bajtok = 0;
    for (int sor = 0; sor < sorokSzama; ++sor) bajtok += SorBajtjai(sor);
    return bajtok;
}

void Tabla::EredmenySorokKesz() {
    for (int o = 0; o < oszlopokSzama; ++o) {
        // In a result every value lies in its chosen list: a numeric column counts all its rows,
        // and a text column counts none, so ValasztottDarab equals its value count.
        oszlopok[o].szamDarab = oszlopok[o].szamos ? sorokSzama : 0;
    }
}

void Tabla::SortLezar() {
    // The check comes before the increment, so the count never wraps.
    if (sorokSzama == INT_MAX) throw std::length_error("Tabla: too many rows");
    ++sorokSzama;
}

void Tabla::Parokat(const Tabla& a, const Tabla& b, const int* maradoB, int marado,
                    int parokSzama) {
    parok.reset(new ParNezet(a.ParOldala(), b.ParOldala(), maradoB, marado, parokSzama));
}

void Tabla::TablatKeszit(const std::string& szoveg) {
    TablaEpito epito(*this);
    TablaSzoveg<TablaEpito> gep(epito);
    using Allapot = TablaSzoveg<TablaEpito>::Allapot;
    const char* p = szoveg.data();
    const char* const vege = p + szoveg.size();
    // In a value or a quoted text, the bytes that cannot change the parser's state go in as one
    // Bajtok call. Every other byte is fed alone through Karakter.
    while (p != vege) {
        // The bytes inside a value that steer nothing go in as a run.
        const char* q = p;
        if (gep.getAllapot() == Allapot::ERTEKBEN) {
            q = FutamVege<ERTEKBEN_SZOVEGBEN>(p, vege);
        } else if (gep.getAllapot() == Allapot::IDEZETT) {
            q = FutamVege<IDEZETT_SZOVEGBEN>(p, vege);
        }
        // `q` equals `p` outside those two states, or when the first byte itself steers the
        // parser.
        if (q != p) {
            gep.Bajtok(p, static_cast<std::size_t>(q - p));
            p = q;
            continue;
        }
        gep.Karakter(*p++);
    }
    // Vege lets the parser close what the text left open.
    gep.Vege();
}
