#include "table/tabla.h"

#include <climits>
#include <cstring>
#include <stdexcept>
#include <utility>

namespace {

// The characters a value's scan must look at: the separators and the quote.
struct Jelek {
    bool jel[256] = {};
    Jelek() {
        jel[static_cast<unsigned char>(',')] = true;
        jel[static_cast<unsigned char>(' ')] = true;
        jel[static_cast<unsigned char>('\'')] = true;
    }
};
const Jelek kJelek;

// Moves `p` from inside a value to the separator that ends it (or to the
// end of the text): while a value is quoted everything belongs to it, up to
// the quote that closes it; outside quotes a comma or a space ends it, and
// every quote toggles `idezett`.
void ErtekVegere(const std::string& szoveg, std::size_t& p, bool& idezett) {
    const std::size_t n = szoveg.size();
    const char* adat = szoveg.data();
    while (p < n) {
        if (idezett) {
            const void* zaro = p + 1 < n ? std::memchr(adat + p + 1, '\'', n - p - 1) : nullptr;
            if (zaro == nullptr) {
                p = n;
                return;
            }
            p = static_cast<std::size_t>(static_cast<const char*>(zaro) - adat);
            idezett = false;
            continue;
        }
        if (adat[p] == ',' || adat[p] == ' ') return;
        ++p;
        while (p < n && !kJelek.jel[static_cast<unsigned char>(adat[p])]) ++p;
        if (p < n && adat[p] == '\'') idezett = true;
    }
}

}  // namespace

template <typename T>
T* TombotMasol(const T* forras, int darab) {
    if (forras == nullptr) return nullptr;
    T* uj = new T[darab];
    std::memcpy(uj, forras, sizeof(T) * std::size_t(darab));
    return uj;
}

Tabla::Tabla(const Tabla& masik)
    : attrib(masik.attrib),
      tipus(masik.tipus),
      ertekek(masik.ertekek),
      vegek(masik.vegek),
      oszlopokSzama(masik.oszlopokSzama),
      sorokSzama(masik.sorokSzama),
      nev(masik.nev),
      teljes(masik.teljes) {
    szamDarab = TombotMasol(masik.szamDarab, oszlopokSzama);
    try {
        szamosOszlopok = TombotMasol(masik.szamosOszlopok, oszlopokSzama);
    } catch (...) {
        delete[] szamDarab;
        throw;
    }
    if (masik.nezet) {
        // A copy holds its own cells: it may outlive the tables the pairs come from.
        const int sorok = sorokSzama;
        sorokSzama = 0;
        Foglal(std::size_t(sorok), 0);
        for (int sor = 0; sor < sorok; ++sor) {
            for (int o = 0; o < oszlopokSzama; ++o) ErtekFelvesz(o, masik.nezet->Ertek(sor, o));
            SortLezar();
        }
    }
}

Tabla::Tabla(Tabla&& masik) noexcept
    : attrib(std::move(masik.attrib)),
      tipus(std::move(masik.tipus)),
      ertekek(std::move(masik.ertekek)),
      vegek(std::move(masik.vegek)),
      szamDarab(masik.szamDarab),
      szamosOszlopok(masik.szamosOszlopok),
      nezet(std::move(masik.nezet)),
      valasztottak(masik.valasztottak),
      oszlopokSzama(masik.oszlopokSzama),
      sorokSzama(masik.sorokSzama),
      nev(std::move(masik.nev)),
      teljes(masik.teljes) {
    masik.szamDarab = nullptr;
    masik.szamosOszlopok = nullptr;
    masik.valasztottak = nullptr;
    masik.oszlopokSzama = masik.sorokSzama = 0;
    masik.teljes = false;
    masik.nevIndex.Urit();
    masik.nevIndexKesz = false;
}

Tabla& Tabla::operator=(const Tabla& masik) {
    if (this != &masik) *this = Tabla(masik);
    return *this;
}

Tabla& Tabla::operator=(Tabla&& masik) noexcept {
    if (this == &masik) return *this;
    TombokotElenged();
    attrib = std::move(masik.attrib);
    tipus = std::move(masik.tipus);
    ertekek = std::move(masik.ertekek);
    vegek = std::move(masik.vegek);
    szamDarab = masik.szamDarab;
    szamosOszlopok = masik.szamosOszlopok;
    nezet = std::move(masik.nezet);
    valasztottak = masik.valasztottak;
    oszlopokSzama = masik.oszlopokSzama;
    sorokSzama = masik.sorokSzama;
    nev = std::move(masik.nev);
    teljes = masik.teljes;
    masik.szamDarab = nullptr;
    masik.szamosOszlopok = nullptr;
    masik.valasztottak = nullptr;
    masik.oszlopokSzama = masik.sorokSzama = 0;
    masik.teljes = false;
    masik.nevIndex.Urit();
    masik.nevIndexKesz = false;
    nevIndex.Urit();
    nevIndexKesz = false;
    return *this;
}

Tabla::~Tabla() { TombokotElenged(); }

void Tabla::TombokotElenged() noexcept {
    nezet.reset();
    if (valasztottak != nullptr) {
        for (int i = 0; i < oszlopokSzama; ++i) delete[] valasztottak[i];
        delete[] valasztottak;
        valasztottak = nullptr;
    }
    delete[] szamDarab;
    delete[] szamosOszlopok;
    szamDarab = nullptr;
    szamosOszlopok = nullptr;
}

void Tabla::OszlopokatLetrehoz() {
    if (oszlopokSzama == 0) return;
    szamDarab = new int[oszlopokSzama]();
    szamosOszlopok = new bool[oszlopokSzama];
    // The column kind rule: a type text beginning with a lowercase 'i' names the numeric list.
    for (int i = 0; i < oszlopokSzama; ++i) {
        const std::string& t = tipus.LekerdezRef(i);
        szamosOszlopok[i] = !t.empty() && t[0] == 'i';
    }
}

void Tabla::Foglal(std::size_t sorok, std::size_t bajt) {
    vegek.Foglal(sorok * std::size_t(oszlopokSzama));
    ertekek.Foglal(bajt);
}

void Tabla::Parokat(const Tabla& a, const Tabla& b, const int* maradoB, int parok) {
    // The sources are the tables whose cells the rows show: a table of pairs
    // passes on its own sources, so that no source is itself made of pairs.
    const int forrasokA = a.ParForrasok();
    std::unique_ptr<Nezet> uj(new Nezet);
    uj->forrasokSzama = forrasokA + b.ParForrasok();
    uj->forrasok.reset(new const Tabla*[std::size_t(uj->forrasokSzama)]);
    uj->sorok.reset(new NagyTomb<int>[std::size_t(uj->forrasokSzama)]);
    for (int f = 0; f < uj->forrasokSzama; ++f) {
        const bool aResze = f < forrasokA;
        const Tabla& t = aResze ? a : b;
        const int tf = aResze ? f : f - forrasokA;
        uj->forrasok[f] = t.nezet ? t.nezet->forrasok[tf] : &t;
        uj->sorok[f].Foglal(std::size_t(parok) + 1);
    }
    uj->oszlopForras.reset(new int[std::size_t(oszlopokSzama) + 1]);
    uj->forrasOszlop.reset(new int[std::size_t(oszlopokSzama) + 1]);
    for (int o = 0; o < oszlopokSzama; ++o) {
        const bool aResze = o < a.oszlopokSzama;
        const Tabla& t = aResze ? a : b;
        const int to = aResze ? o : maradoB[o - a.oszlopokSzama];
        uj->oszlopForras[o] = (aResze ? 0 : forrasokA) + (t.nezet ? t.nezet->oszlopForras[to] : 0);
        uj->forrasOszlop[o] = t.nezet ? t.nezet->forrasOszlop[to] : to;
    }
    nezet = std::move(uj);
}

void Tabla::Par(const Tabla& a, const Tabla& b, int sorA, int sorB) {
    // Each source's row: the row itself, or the row number it stands for there.
    const std::size_t sor = std::size_t(sorokSzama);
    int f = 0;
    auto felvesz = [&](const Tabla& t, int s) {
        for (int tf = 0; tf < t.ParForrasok(); ++tf, ++f) {
            nezet->sorok[f][sor] = t.nezet ? t.nezet->sorok[tf][std::size_t(s)] : s;
        }
    };
    felvesz(a, sorA);
    felvesz(b, sorB);
    SortLezar();
}

std::size_t Tabla::ParKoltseg(const Tabla& a, const Tabla& b) {
    return std::size_t(a.ParForrasok() + b.ParForrasok()) * sizeof(int);
}

void Tabla::SemaBeallit(const std::string& ujNev, const Lista<std::string>& attribok,
                        const Lista<std::string>& tipusok) {
    nev = ujNev;
    attrib = attribok;
    tipus = tipusok;
    oszlopokSzama = attrib.Elemszam();
    OszlopokatLetrehoz();
    teljes = true;
}

void Tabla::SortLezar() {
    if (sorokSzama == INT_MAX) throw std::length_error("Tabla: too many rows");
    ++sorokSzama;
}

namespace {

// The parse of a normal run tells nobody anything.
struct NemFigyel {
    void AdatKezdet(std::size_t) {}
    void Ertek(int, int, const std::string&, std::size_t, std::size_t) {}
};

}  // namespace

void Tabla::TablatKeszit(const std::string& szoveg) {
    NemFigyel figyelo;
    Elemez(szoveg, figyelo);
}

void Tabla::TablatKeszit(const std::string& szoveg, ElemzesNyoma& nyom) { Elemez(szoveg, nyom); }

bool Tabla::FejlecetElemez(const std::string& szoveg, std::size_t& p) {
    const std::size_t n = szoveg.size();
    auto szokozoketAtlep = [&] {
        while (p < n && szoveg[p] == ' ') ++p;
    };

    // The name: every non-space character before the first '('.
    while (p < n && szoveg[p] != '(') {
        if (szoveg[p] != ' ') nev += szoveg[p];
        ++p;
    }
    if (p >= n) return false;

    // The columns. The depth counts open parentheses; the ')' that brings it
    // to 0 closes the header. A cut-short column still gets its (partial)
    // name and type, so that attrib, tipus and the arrays stay in step.
    bool fejCsonka = false;
    int melyseg = 1;
    while (melyseg != 0 && !fejCsonka) {
        if (oszlopokSzama == INT_MAX) throw std::length_error("Tabla: too many columns");
        ++oszlopokSzama;
        ++p;
        szokozoketAtlep();
        std::size_t kezdet = p;
        while (p < n && szoveg[p] != ' ') ++p;
        attrib.Betesz(szoveg.substr(kezdet, p - kezdet));
        if (p >= n) {
            tipus.Betesz(std::string());
            fejCsonka = true;
            break;
        }
        ++p;
        szokozoketAtlep();
        kezdet = p;
        while (true) {
            if (p >= n) {
                fejCsonka = true;
                break;
            }
            if (szoveg[p] == ',' || melyseg == 0) break;
            ++p;
            if (p < n && szoveg[p] == '(') ++melyseg;
            if (p < n && szoveg[p] == ')') --melyseg;
        }
        tipus.Betesz(szoveg.substr(kezdet, p - kezdet));
    }
    OszlopokatLetrehoz();
    if (fejCsonka) return false;
    ++p;
    return true;
}

template <typename Figyelo>
void Tabla::Elemez(const std::string& szoveg, Figyelo& figyelo) {
    const std::size_t n = szoveg.size();
    std::size_t p = 0;
    if (!FejlecetElemez(szoveg, p)) return;
    auto szokozoketAtlep = [&] {
        while (p < n && szoveg[p] == ' ') ++p;
    };

    // The data: values filed by their first character, a row every
    // oszlopokSzama values. The quoted flag lives for the whole data part.
    szokozoketAtlep();
    figyelo.AdatKezdet(p);
    bool idezett = false;
    const char* adat = szoveg.data();
    vegek.Foglal(0);
    while (p < n) {
        if (szoveg[p] == '|') {
            teljes = true;
            break;
        }
        int oszlop = 0;
        for (; oszlop < oszlopokSzama && p < n; ++oszlop) {
            const std::size_t kezdet = p;
            if (szoveg[p] == '\'') idezett = !idezett;
            ErtekVegere(szoveg, p, idezett);
            if (p >= n) break;
            const std::size_t hossz = p - kezdet;
            figyelo.Ertek(sorokSzama, oszlop, szoveg, kezdet, hossz);
            if (hossz == 0 || adat[kezdet] != '\'') ++szamDarab[oszlop];
            ertekek.Hozzaad(adat + kezdet, hossz);
            vegek.Betesz(ertekek.Hossz());
            ++p;
        }
        if (oszlop < oszlopokSzama) break;
        SortLezar();
        szokozoketAtlep();
    }
    ertekek.Zsugorit();
}
