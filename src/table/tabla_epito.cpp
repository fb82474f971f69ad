#include "table/tabla_epito.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

bool TablaEpito::Fejlec(const std::string& szoveg) {
    std::size_t p = 0;
    Tabla uj;
    if (!uj.FejlecetElemez(szoveg, p)) return false;
    while (p < szoveg.size() && szoveg[p] == ' ') ++p;
    if (p != szoveg.size()) return false;
    tabla = std::move(uj);
    tabla.vegek.Foglal(0);
    return true;
}

void TablaEpito::ErtekVege() {
    const std::size_t vege = tabla.ertekek.Hossz();
    tabla.vegek.Betesz(vege);
    if (vege == ertekKezdete || tabla.ertekek.Adat()[ertekKezdete] != '\'')
        ++tabla.szamDarab[oszlop];
    if (++oszlop < tabla.oszlopokSzama) {
        allapot = Allapot::ERTEK_ELEJE;
        return;
    }
    tabla.SortLezar();
    oszlop = 0;
    allapot = Allapot::SOR_ELEJE;
}

// The states follow the parse of a whole text: a row begins after its spaces
// (a bar there ends the data); a value ends at a comma or a space outside
// quotes, which is dropped; every quote opens or closes a quoted part, in
// which commas and spaces belong to the value.
void TablaEpito::Karakter(char c) {
    switch (allapot) {
        case Allapot::KESZ:
            return;
        case Allapot::SOR_ELEJE:
            if (c == ' ') return;
            if (c == '|') {
                tabla.teljes = true;
                allapot = Allapot::KESZ;
                return;
            }
            [[fallthrough]];
        case Allapot::ERTEK_ELEJE:
            ertekKezdete = tabla.ertekek.Hossz();
            [[fallthrough]];
        case Allapot::ERTEKBEN:
            if (c == ',' || c == ' ') {
                ErtekVege();
                return;
            }
            tabla.ertekek.Hozzaad(c);
            allapot = c == '\'' ? Allapot::IDEZETT : Allapot::ERTEKBEN;
            return;
        case Allapot::IDEZETT:
            tabla.ertekek.Hozzaad(c);
            if (c == '\'') allapot = Allapot::ERTEKBEN;
            return;
    }
}

void TablaEpito::Vege() {
    // A text that ends inside a row: the value begun is not filed.
    if (allapot != Allapot::KESZ) tabla.ertekek.Levag(tabla.vegek[tabla.vegek.Ertekek()]);
    tabla.ertekek.Zsugorit();
}

namespace {

// The bytes that end a run: outside quotes, and inside them.
struct Megallok {
    bool kint[256] = {};
    bool bent[256] = {};
    Megallok() {
        for (unsigned char c : {' ', ',', '\'', '\n', '\r'}) kint[c] = true;
        for (unsigned char c : {'\'', '\n', '\r'}) bent[c] = true;
    }
};
const Megallok kMegallok;

// Where the run from `p` ends: at the first byte that `megallok` marks (the
// stops inside quotes, or also a space and a comma outside them), or at `vege`.
const char* FutamVege(const char* p, const char* vege, bool idezett, const bool (&megallok)[256]) {
#if defined(__SSE2__)
    // Sixteen bytes at a time: each compared with every stop at once.
    const __m128i idezojel = _mm_set1_epi8('\'');
    const __m128i sorvege = _mm_set1_epi8('\n');
    const __m128i kocsivissza = _mm_set1_epi8('\r');
    const __m128i szokoz = _mm_set1_epi8(' ');
    const __m128i vesszo = _mm_set1_epi8(',');
    while (vege - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i talalt =
            _mm_or_si128(_mm_cmpeq_epi8(v, idezojel),
                         _mm_or_si128(_mm_cmpeq_epi8(v, sorvege), _mm_cmpeq_epi8(v, kocsivissza)));
        if (!idezett) {
            talalt = _mm_or_si128(
                talalt, _mm_or_si128(_mm_cmpeq_epi8(v, szokoz), _mm_cmpeq_epi8(v, vesszo)));
        }
        const int maszk = _mm_movemask_epi8(talalt);
        if (maszk != 0) return p + __builtin_ctz(static_cast<unsigned>(maszk));
        p += 16;
    }
#else
    (void)idezett;
#endif
    while (p != vege && !megallok[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

}  // namespace

void TablaEpito::NyersKarakter(char c, bool& elozoSorvege, bool& blokkVege) {
    if (c == '\n') {
        if (elozoSorvege) {
            Karakter(' ');
            blokkVege = true;
        }
        Karakter(' ');
        elozoSorvege = true;
        return;
    }
    elozoSorvege = false;
    if (c == ' ' && allapot != Allapot::IDEZETT) return;
    Karakter(c);
}

const char* TablaEpito::Nyers(const char* p, const char* vege, bool& elozoSorvege,
                              bool& blokkVege) {
    while (p != vege) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\r') return p;
        if (c == '\n' || allapot == Allapot::KESZ) {
            // After the data ended only a blank line matters.
            NyersKarakter(static_cast<char>(c), elozoSorvege, blokkVege);
            ++p;
            if (blokkVege) return p;
            continue;
        }
        elozoSorvege = false;
        const bool(&megallok)[256] = allapot == Allapot::IDEZETT ? kMegallok.bent : kMegallok.kint;
        if (allapot == Allapot::ERTEKBEN || allapot == Allapot::IDEZETT) {
            const char* q = FutamVege(p, vege, allapot == Allapot::IDEZETT, megallok);
            if (q != p) {
                tabla.ertekek.Hozzaad(p, static_cast<std::size_t>(q - p));
                p = q;
                continue;
            }
        }
        // A quote, a comma, a space, or the first byte of a value.
        if (c != ' ' || allapot == Allapot::IDEZETT) Karakter(static_cast<char>(c));
        ++p;
    }
    return p;
}
