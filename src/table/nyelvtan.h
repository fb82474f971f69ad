#ifndef NATJOIN_TABLE_NYELVTAN_H_
#define NATJOIN_TABLE_NYELVTAN_H_

// The input file's format, written down once. Every reader drives the two
// machines below: the whole-text parse (Tabla::TablatKeszit), the loader that
// fills the tables as it reads the file (Betolto), and the error details that
// read the file again to say where a fault stands (HibaReszletek).
//
// BlokkSorai: the lines of one table block. It turns the block's characters
// (a CR LF already read as one line feed) into the characters of the block's
// table text: the first line, the table header line, is copied whole; in the
// data lines a space survives only inside single quotes, every line feed
// becomes one space, and the line feed that makes a blank line adds a second
// space and ends the block. " | " closes every block's text.
//
// TablaSzoveg<Cel>: one table text: the header `name(attribute type, ...)`,
// then values separated by commas or spaces, cut into rows of as many values
// as the header has columns, up to a bar where a row would begin. It tells
// `Cel` what it reads (see NemFigyel for what a Cel offers).
//
// A reader may take a run of bytes at once (FutamVege) where both machines
// would pass every one of them on unchanged: the run stops at every byte
// either machine would treat on its own.

#include <climits>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The kinds of byte the format knows; every other byte is EGYEB, an ordinary
// character (a tab, a NUL and bytes above 0x7F included).
enum Jel : unsigned char {
    EGYEB = 0,
    SZOKOZ,       // ' '
    VESSZO,       // ','
    IDEZOJEL,     // '\''
    SORVEGE,      // '\n'
    KOCSIVISSZA,  // '\r': part of a CR LF line end when a line feed follows it
    NYITO,        // '('
    ZARO,         // ')'
    VONAL,        // '|'
    JELEK_SZAMA
};

// The one table of the format's bytes: the byte of each kind, and the kind of each byte.
inline constexpr unsigned char JEL_BAJTJA[JELEK_SZAMA] = {0,    ' ', ',', '\'', '\n',
                                                          '\r', '(', ')', '|'};
struct JelTabla {
    Jel jel[256];
    constexpr JelTabla() : jel() {
        for (int j = 1; j < JELEK_SZAMA; ++j) jel[JEL_BAJTJA[j]] = static_cast<Jel>(j);
    }
};
inline constexpr JelTabla JELEK{};

constexpr unsigned JelBit(Jel j) { return 1u << j; }

// The bytes a run stops at, by what the machines are doing. Inside a value
// outside quotes: what ends a value, a quote, and what the lines of a block
// treat on their own (in a whole table text line ends are ordinary: the
// *_SZOVEGBEN sets). Inside quotes only the quote ends a run, and the
// lines' bytes; a space too where the lines would drop it (the block's
// quote flag is clear). After the bar only the lines' bytes matter.
constexpr unsigned SOR_JELEI = JelBit(SORVEGE) | JelBit(KOCSIVISSZA);
constexpr unsigned ERTEKBEN_SZOVEGBEN = JelBit(SZOKOZ) | JelBit(VESSZO) | JelBit(IDEZOJEL);
constexpr unsigned IDEZETT_SZOVEGBEN = JelBit(IDEZOJEL);
constexpr unsigned ERTEKBEN_MEGALL = ERTEKBEN_SZOVEGBEN | SOR_JELEI;
constexpr unsigned IDEZETT_MEGALL = IDEZETT_SZOVEGBEN | SOR_JELEI;
constexpr unsigned IDEZETT_SZOKOZNEL_MEGALL = IDEZETT_MEGALL | JelBit(SZOKOZ);
constexpr unsigned ZARAS_UTAN_MEGALL = SOR_JELEI;

// Where the run from `p` ends: at the first byte whose kind `MASZK` holds, or at `vege`.
template <unsigned MASZK>
const char* FutamVege(const char* p, const char* vege) {
#if defined(__SSE2__)
    // Sixteen bytes at a time, each compared with every byte of the mask's kinds.
    while (vege - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i talalt = _mm_setzero_si128();
        for (int j = 1; j < JELEK_SZAMA; ++j) {
            if (MASZK & (1u << j)) {
                talalt = _mm_or_si128(
                    talalt, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(JEL_BAJTJA[j]))));
            }
        }
        const int maszk = _mm_movemask_epi8(talalt);
        if (maszk != 0) return p + __builtin_ctz(static_cast<unsigned>(maszk));
        p += 16;
    }
#endif
    while (p != vege && (MASZK & (1u << JELEK.jel[static_cast<unsigned char>(*p)])) == 0) ++p;
    return p;
}

// How one character of a type text moves the header's depth: a "(" one
// level in, a ")" one out. The type text's first character never moves it
// (TablaSzoveg takes it before it counts).
constexpr int MelysegLepes(char c) { return c == '(' ? 1 : c == ')' ? -1 : 0; }

// How the type text `tipus` moves the header's depth, by the rule above:
// the depth after it, from 0 before it. `legkisebb`, where given, gets the
// lowest depth reached along it (0 at most).
inline int TipusMelysege(const std::string& tipus, int* legkisebb = nullptr) {
    int melyseg = 0;
    int legalul = 0;
    for (std::size_t i = 1; i < tipus.size(); ++i) {
        melyseg += MelysegLepes(tipus[i]);
        if (melyseg < legalul) legalul = melyseg;
    }
    if (legkisebb != nullptr) *legkisebb = legalul;
    return melyseg;
}

// The lines of one block (see the top of the file).
class BlokkSorai {
  public:
    // Hands the table-text characters that the block character `c` gives to `ki(char)`.
    template <typename Ki>
    void Karakter(char c, Ki&& ki) {
        if (c == '\n') {
            if (fejlecSor) {
                fejlecSor = false;
            } else if (elozoSorvege) {
                ki(' ');
                vege = true;
            }
            ki(' ');
            elozoSorvege = true;
            return;
        }
        elozoSorvege = false;
        if (fejlecSor) {
            ki(c);
            return;
        }
        if (c == ' ') {
            if (idezojelben) ki(' ');
            return;
        }
        if (c == '\'') idezojelben = !idezojelben;
        ki(c);
    }
    // Ordinary characters were taken as a run (see FutamVege): none of them
    // was a line feed.
    void Futam() { elozoSorvege = false; }
    // True once the blank line that ends the block has come.
    bool Vege() const { return vege; }
    // True while the header line is read.
    bool FejlecSor() const { return fejlecSor; }
    // The block's own quote flag: every quote of its data lines flips it.
    bool Idezojelben() const { return idezojelben; }
    // What closes every block's table text.
    static constexpr const char* ZARAS = " | ";

  private:
    bool fejlecSor = true;
    bool idezojelben = false;
    bool elozoSorvege = false;
    bool vege = false;
};

// What a table text's reader tells its Cel, with nothing done: every Cel
// offers these members (the reader calls them in the order of the text).
struct NemFigyel {
    void Nev(std::string&&) {}                     // the name, at the header's "(" (or the end)
    void Oszlop(std::string&&, std::string&&) {}   // an attribute and its type text
    void FejlecVege() {}                           // the ")" that closes the header
    void ErtekKezdet(int /*oszlop*/) {}            // a value of column `oszlop` begins
    void ErtekBajt(char) {}                        // one byte of the value
    void ErtekBajtok(const char*, std::size_t) {}  // bytes of the value
    void Idezet(bool /*nyilt*/) {}                 // a quote opened or closed in the data
    void ErtekVege(int /*oszlop*/, bool /*idezett*/) {}  // the value ends (`idezett`: it
                                                         // begins with a quote)
    void SorVege() {}                                    // a row is complete
    void Kesz() {}                                       // the bar that ends the data
    void Vege(bool /*teljes*/) {}                        // the text is over
};

// One table text (see the top of the file).
template <typename Cel>
class TablaSzoveg {
  public:
    enum class Allapot {
        NEV,           // before the "("
        OSZLOP_ELEJE,  // before an attribute name
        ATTRIB,        // in an attribute name
        TIPUS_ELEJE,   // before a type text
        TIPUS,         // in a type text
        SOR_ELEJE,     // where a row would begin
        ERTEK_ELEJE,   // where a value of a row begins
        ERTEKBEN,      // in a value, outside quotes
        IDEZETT,       // in a value, inside quotes
        KESZ           // after the bar
    };

    explicit TablaSzoveg(Cel& cel) : cel(cel) {}
    TablaSzoveg(const TablaSzoveg&) = delete;
    TablaSzoveg& operator=(const TablaSzoveg&) = delete;

    // The next character of the text. Throws std::length_error at INT_MAX columns.
    void Karakter(char c);
    // Bytes that Karakter would add to the value one by one.
    // REQUIRES: in a value (ERTEKBEN or IDEZETT), and no byte of the run stops
    // it there (ERTEKBEN_SZOVEGBEN, IDEZETT_SZOVEGBEN).
    void Bajtok(const char* p, std::size_t n) { cel.ErtekBajtok(p, n); }
    // The text is over.
    void Vege();

    Allapot getAllapot() const { return allapot; }

  private:
    void UjOszlop() {
        if (oszlopok == INT_MAX) throw std::length_error("Tabla: too many columns");
        ++oszlopok;
        allapot = Allapot::OSZLOP_ELEJE;
    }
    void OszlopVege() {
        cel.Oszlop(std::move(attrib), std::move(tipus));
        attrib.clear();
        tipus.clear();
    }
    void ErtekVege() {
        cel.ErtekVege(oszlop, idezettErtek);
        if (++oszlop < oszlopok) {
            allapot = Allapot::ERTEK_ELEJE;
            return;
        }
        oszlop = 0;
        cel.SorVege();
        allapot = Allapot::SOR_ELEJE;
    }

    Cel& cel;
    Allapot allapot = Allapot::NEV;
    std::string nev;
    std::string attrib;
    std::string tipus;
    int melyseg = 1;  // open parentheses of the header: its ")" brings it to 0
    int oszlopok = 0;
    int oszlop = 0;  // the column of the value being read
    bool idezettErtek = false;
};

// ---- Implementation details follow ----

template <typename Cel>
void TablaSzoveg<Cel>::Karakter(char c) {
    switch (allapot) {
        case Allapot::NEV:
            // The name: every character before the first "(" but the spaces.
            if (c == '(') {
                cel.Nev(std::move(nev));
                nev.clear();
                UjOszlop();
            } else if (c != ' ') {
                nev += c;
            }
            return;
        case Allapot::OSZLOP_ELEJE:
            if (c == ' ') return;
            allapot = Allapot::ATTRIB;
            [[fallthrough]];
        case Allapot::ATTRIB:
            // An attribute name runs up to the next space, whatever it holds.
            if (c == ' ') {
                allapot = Allapot::TIPUS_ELEJE;
                return;
            }
            attrib += c;
            return;
        case Allapot::TIPUS_ELEJE:
            if (c == ' ') return;
            if (c == ',') {
                OszlopVege();
                UjOszlop();
                return;
            }
            // The type text's first character never changes the depth (MelysegLepes).
            tipus += c;
            allapot = Allapot::TIPUS;
            return;
        case Allapot::TIPUS:
            // A type text ends at a comma, even inside parentheses, or at the
            // ")" that brings the depth to 0, which closes the header.
            melyseg += MelysegLepes(c);
            if (melyseg == 0) {
                OszlopVege();
                cel.FejlecVege();
                allapot = Allapot::SOR_ELEJE;
                return;
            }
            if (c == ',') {
                OszlopVege();
                UjOszlop();
                return;
            }
            tipus += c;
            return;
        case Allapot::SOR_ELEJE:
            // A row begins after its spaces; a bar there ends the data.
            if (c == ' ') return;
            if (c == '|') {
                allapot = Allapot::KESZ;
                cel.Kesz();
                return;
            }
            [[fallthrough]];
        case Allapot::ERTEK_ELEJE:
            cel.ErtekKezdet(oszlop);
            idezettErtek = c == '\'';
            [[fallthrough]];
        case Allapot::ERTEKBEN:
            // Outside quotes a comma or a space ends the value and is dropped.
            if (c == ',' || c == ' ') {
                ErtekVege();
                return;
            }
            cel.ErtekBajt(c);
            if (c == '\'') {
                allapot = Allapot::IDEZETT;
                cel.Idezet(true);
            } else {
                allapot = Allapot::ERTEKBEN;
            }
            return;
        case Allapot::IDEZETT:
            // Inside quotes everything belongs to the value, up to the next quote.
            cel.ErtekBajt(c);
            if (c == '\'') {
                allapot = Allapot::ERTEKBEN;
                cel.Idezet(false);
            }
            return;
        case Allapot::KESZ:
            return;
    }
}

template <typename Cel>
void TablaSzoveg<Cel>::Vege() {
    // A column cut short by the end still gets its name and type read so far,
    // so that the names and the types stay in step.
    switch (allapot) {
        case Allapot::NEV:
            cel.Nev(std::move(nev));
            break;
        case Allapot::OSZLOP_ELEJE:
        case Allapot::ATTRIB:
        case Allapot::TIPUS_ELEJE:
        case Allapot::TIPUS:
            OszlopVege();
            break;
        default:
            break;
    }
    cel.Vege(allapot == Allapot::KESZ);
}

#endif  // NATJOIN_TABLE_NYELVTAN_H_
