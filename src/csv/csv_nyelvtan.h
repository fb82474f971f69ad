#ifndef NATJOIN_CSV_CSV_NYELVTAN_H_
#define NATJOIN_CSV_CSV_NYELVTAN_H_

// The CSV format, written down once, as one state machine over the bytes:
// the loader, the reader that goes through a file again for a table too
// large to hold, and the writer's rule of which fields need quotes all take
// it from here.
//
// A file is records, each of fields separated by commas. A field may be
// quoted with '"': inside the quotes a comma, a CR and an LF are the field's
// own, and "" stands for one '"'. Bytes after a closing quote (other than a
// comma or a line end) belong to the field, as do quotes inside a field that
// did not begin with one. A record ends at an LF or a CR LF outside quotes; a
// lone CR is a byte of its field. A line with nothing on it (LF or CR LF
// alone) holds no record and is passed over. A UTF-8 byte order mark at the
// very start is skipped. Nothing is trimmed: spaces belong to their fields.

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The kinds of byte the format knows; every other byte is CSV_EGYEB.
enum CsvJel : unsigned char {
    CSV_EGYEB = 0,
    CSV_VESSZO,       // ','
    CSV_IDEZOJEL,     // '"'
    CSV_SORVEGE,      // '\n'
    CSV_KOCSIVISSZA,  // '\r'
    CSV_JELEK
};
inline constexpr unsigned char CSV_JEL_BAJTJA[CSV_JELEK] = {0, ',', '"', '\n', '\r'};

// Where the machine stands.
enum CsvAllapot : unsigned char {
    CSV_REKORD_ELEJE,     // before a record: nothing of it read yet
    CSV_REKORD_ELEJE_CR,  // a CR before a record: a line end, or the first field's byte
    CSV_MEZO_ELEJE,       // after a comma
    CSV_MEZOBEN,          // in a field that began without a quote
    CSV_CR_UTAN,      // a CR outside quotes, in a field or after it: a line end if an LF follows
    CSV_IDEZETT,      // inside a field's quotes
    CSV_IDEZET_UTAN,  // at a quote inside the quotes: the closing one, or half of ""
    CSV_ALLAPOTOK
};

// What a byte does, beside moving the machine on.
enum CsvLepes : unsigned char {
    CSV_SEMMI,        // nothing
    CSV_BAJT,         // the byte belongs to the field
    CSV_SOR_BAJT,     // the same, and it is a line end (within quotes)
    CSV_MEZO_VEGE,    // the field ends
    CSV_REKORD_VEGE,  // the field and its record end (at the LF)
    CSV_URES_SOR,     // a line with nothing on it ends
    CSV_IDEZET_NYIT,  // a quoted field opens
    CSV_CR_BAJT,      // the CR before was the field's: it is added, then the byte
                      // goes again from CSV_MEZOBEN
};

struct CsvAtmenet {
    CsvAllapot allapot;
    CsvLepes lepes;
};

// The grammar: what each kind of byte does in each state.
inline constexpr CsvAtmenet CSV_NYELVTAN[CSV_ALLAPOTOK][CSV_JELEK] = {
    //             other                         ','                            '"'
    //             '\n'                          '\r'
    /* REKORD_ELEJE */
    {{CSV_MEZOBEN, CSV_BAJT},
     {CSV_MEZO_ELEJE, CSV_MEZO_VEGE},
     {CSV_IDEZETT, CSV_IDEZET_NYIT},
     {CSV_REKORD_ELEJE, CSV_URES_SOR},
     {CSV_REKORD_ELEJE_CR, CSV_SEMMI}},
    /* REKORD_ELEJE_CR */
    {{CSV_MEZOBEN, CSV_CR_BAJT},
     {CSV_MEZOBEN, CSV_CR_BAJT},
     {CSV_MEZOBEN, CSV_CR_BAJT},
     {CSV_REKORD_ELEJE, CSV_URES_SOR},
     {CSV_MEZOBEN, CSV_CR_BAJT}},
    /* MEZO_ELEJE */
    {{CSV_MEZOBEN, CSV_BAJT},
     {CSV_MEZO_ELEJE, CSV_MEZO_VEGE},
     {CSV_IDEZETT, CSV_IDEZET_NYIT},
     {CSV_REKORD_ELEJE, CSV_REKORD_VEGE},
     {CSV_CR_UTAN, CSV_SEMMI}},
    /* MEZOBEN */
    {{CSV_MEZOBEN, CSV_BAJT},
     {CSV_MEZO_ELEJE, CSV_MEZO_VEGE},
     {CSV_MEZOBEN, CSV_BAJT},
     {CSV_REKORD_ELEJE, CSV_REKORD_VEGE},
     {CSV_CR_UTAN, CSV_SEMMI}},
    /* CR_UTAN */
    {{CSV_MEZOBEN, CSV_CR_BAJT},
     {CSV_MEZOBEN, CSV_CR_BAJT},
     {CSV_MEZOBEN, CSV_CR_BAJT},
     {CSV_REKORD_ELEJE, CSV_REKORD_VEGE},
     {CSV_MEZOBEN, CSV_CR_BAJT}},
    /* IDEZETT */
    {{CSV_IDEZETT, CSV_BAJT},
     {CSV_IDEZETT, CSV_BAJT},
     {CSV_IDEZET_UTAN, CSV_SEMMI},
     {CSV_IDEZETT, CSV_SOR_BAJT},
     {CSV_IDEZETT, CSV_BAJT}},
    /* IDEZET_UTAN */
    {{CSV_MEZOBEN, CSV_BAJT},
     {CSV_MEZO_ELEJE, CSV_MEZO_VEGE},
     {CSV_IDEZETT, CSV_BAJT},
     {CSV_REKORD_ELEJE, CSV_REKORD_VEGE},
     {CSV_CR_UTAN, CSV_SEMMI}},
};

// The one transition array over all 256 bytes, made from the grammar.
struct CsvAtmenetek {
    CsvAtmenet t[CSV_ALLAPOTOK][256];
    constexpr CsvAtmenetek() : t() {
        for (int a = 0; a < CSV_ALLAPOTOK; ++a) {
            for (int b = 0; b < 256; ++b) t[a][b] = CSV_NYELVTAN[a][CSV_EGYEB];
            for (int j = 1; j < CSV_JELEK; ++j) t[a][CSV_JEL_BAJTJA[j]] = CSV_NYELVTAN[a][j];
        }
    }
};
inline constexpr CsvAtmenetek CSV_ATMENETEK{};

// The kinds of byte (as bits) that do anything else in state `a` than add
// themselves to the field and stay: where a run of the field's bytes stops.
constexpr unsigned CsvMegallo(CsvAllapot a) {
    unsigned maszk = 0;
    for (int j = 0; j < CSV_JELEK; ++j) {
        const CsvAtmenet m = CSV_NYELVTAN[a][j];
        if (m.allapot != a || m.lepes != CSV_BAJT) maszk |= 1u << j;
    }
    return maszk;
}

// The kinds of byte a field cannot hold written bare: those that would not
// begin an unquoted field where a field begins, or would end it within.
constexpr unsigned CsvIdezendo() {
    unsigned maszk = CsvMegallo(CSV_MEZOBEN);
    for (int j = 0; j < CSV_JELEK; ++j) {
        const CsvAtmenet m = CSV_NYELVTAN[CSV_MEZO_ELEJE][j];
        if (m.allapot != CSV_MEZOBEN || m.lepes != CSV_BAJT) maszk |= 1u << j;
    }
    return maszk;
}

// The kind of each byte, as a bit.
struct CsvJelBitek {
    unsigned char bit[256];
    constexpr CsvJelBitek() : bit() {
        for (int b = 0; b < 256; ++b) bit[b] = 1u << CSV_EGYEB;
        for (int j = 1; j < CSV_JELEK; ++j) bit[CSV_JEL_BAJTJA[j]] = 1u << j;
    }
};
inline constexpr CsvJelBitek CSV_JEL_BITEK{};

// Where the run from `p` ends: at the first byte whose kind `MASZK` holds, or at `vege`.
template <unsigned MASZK>
const char* CsvFutamVege(const char* p, const char* vege) {
#if defined(__SSE2__)
    // Sixteen bytes at a time, each compared with every byte of the mask's kinds.
    while (vege - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        __m128i talalt = _mm_setzero_si128();
        for (int j = 1; j < CSV_JELEK; ++j) {
            if (MASZK & (1u << j)) {
                talalt = _mm_or_si128(
                    talalt, _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(CSV_JEL_BAJTJA[j]))));
            }
        }
        const int maszk = _mm_movemask_epi8(talalt);
        if (maszk != 0) return p + __builtin_ctz(static_cast<unsigned>(maszk));
        p += 16;
    }
#endif
    while (p != vege && (MASZK & CSV_JEL_BITEK.bit[static_cast<unsigned char>(*p)]) == 0) ++p;
    return p;
}

// True iff a byte of the word `szo` is of a kind that `MASZK` holds (each
// byte compared at once: a byte equal to the kind's gives a zero byte, which
// the borrow of the subtraction marks exactly).
template <unsigned MASZK>
bool CsvSzobanJel(std::uint64_t szo) {
    constexpr std::uint64_t EGYESEK = 0x0101010101010101ull;
    std::uint64_t talalt = 0;
    for (int j = 1; j < CSV_JELEK; ++j) {
        if (MASZK & (1u << j)) {
            const std::uint64_t x = szo ^ (EGYESEK * CSV_JEL_BAJTJA[j]);
            talalt |= (x - EGYESEK) & ~x & (EGYESEK << 7);
        }
    }
    return talalt != 0;
}

// True iff a field holding `hossz` bytes at `adat` must be written in quotes.
// A short field is looked at in two words that overlap, a long one sixteen
// bytes at a time, its last sixteen at once.
inline bool CsvIdezni(const char* adat, std::size_t hossz) {
    constexpr unsigned MASZK = CsvIdezendo();
    if (hossz >= 16) {
        const char* const vege = adat + hossz;
        const char* p = CsvFutamVege<MASZK>(adat, adat + (hossz & ~std::size_t(15)));
        if (p != adat + (hossz & ~std::size_t(15))) return true;
        return CsvFutamVege<MASZK>(vege - 16, vege) != vege;
    }
    std::uint64_t eleje = 0;
    std::uint64_t vege = 0;
    if (hossz >= 8) {
        std::memcpy(&eleje, adat, 8);
        std::memcpy(&vege, adat + hossz - 8, 8);
    } else if (hossz >= 4) {
        std::uint32_t a;
        std::uint32_t b;
        std::memcpy(&a, adat, 4);
        std::memcpy(&b, adat + hossz - 4, 4);
        eleje = a;
        vege = b;
    } else {
        for (std::size_t i = 0; i < hossz; ++i) {
            if (MASZK & CSV_JEL_BITEK.bit[static_cast<unsigned char>(adat[i])]) return true;
        }
        return false;
    }
    return CsvSzobanJel<MASZK>(eleje) || CsvSzobanJel<MASZK>(vege);
}

// A line number of a file, from 1.
using CsvSorSzam = long long;

// What the machine tells its Cel, in the order of the file:
//   MezoBajt(char), MezoBajtok(adat, hossz)   bytes of the field being read
//   MezoVege()                                the field ends
//   RekordVege()                              the record ends (after its last MezoVege)
// A Cel may throw to stop the reading.
template <typename Cel>
class CsvSzoveg {
  public:
    explicit CsvSzoveg(Cel& cel) : cel(cel) {}
    CsvSzoveg(const CsvSzoveg&) = delete;
    CsvSzoveg& operator=(const CsvSzoveg&) = delete;

    // The next bytes of the file.
    void Darab(const char* p, std::size_t n);
    // The file is over: a last record without a line end ends. False when a
    // quoted field is left open (IdezetSora says where it opened).
    bool Vege();

    // The line of the next byte.
    CsvSorSzam Sor() const { return 1 + sorvegek; }
    // The line where the record being read (or the last one) began.
    CsvSorSzam RekordSora() const { return rekordSora; }
    // The line where the last quoted field opened.
    CsvSorSzam IdezetSora() const { return idezetSora; }

  private:
    // A run of the field's bytes in state `allapot`, from `p`: where it ends.
    static const char* FutamVege(CsvAllapot allapot, const char* p, const char* vege) {
        if (allapot == CSV_MEZOBEN) return CsvFutamVege<CsvMegallo(CSV_MEZOBEN)>(p, vege);
        if (allapot == CSV_IDEZETT) return CsvFutamVege<CsvMegallo(CSV_IDEZETT)>(p, vege);
        return p;
    }
    void Lep(char c);
    void Kezdodik(CsvAllapot uj) {
        if (allapot <= CSV_REKORD_ELEJE_CR && uj > CSV_REKORD_ELEJE_CR) rekordSora = Sor();
    }

    Cel& cel;
    CsvAllapot allapot = CSV_REKORD_ELEJE;
    int bom = 0;  // bytes of the byte order mark matched at the start; 3: past it
    CsvSorSzam sorvegek = 0;
    CsvSorSzam rekordSora = 1;
    CsvSorSzam idezetSora = 0;
};

// ---- Implementation details follow ----

inline constexpr unsigned char CSV_BOM[3] = {0xEF, 0xBB, 0xBF};

template <typename Cel>
void CsvSzoveg<Cel>::Darab(const char* p, std::size_t n) {
    const char* const vege = p + n;
    while (bom < 3 && p != vege) {
        if (static_cast<unsigned char>(*p) == CSV_BOM[bom]) {
            ++bom;
            ++p;
            continue;
        }
        // No mark after all: the bytes taken for one are the file's first.
        const int taken = bom;
        bom = 3;
        for (int i = 0; i < taken; ++i) Lep(static_cast<char>(CSV_BOM[i]));
    }
    while (p != vege) {
        const CsvAtmenet m = CSV_ATMENETEK.t[allapot][static_cast<unsigned char>(*p)];
        if (m.lepes == CSV_BAJT) {
            // The byte and the run of bytes after it that the state it leads
            // to passes over alike go to the field at once.
            Kezdodik(m.allapot);
            allapot = m.allapot;
            const char* q = FutamVege(allapot, p + 1, vege);
            cel.MezoBajtok(p, static_cast<std::size_t>(q - p));
            p = q;
            continue;
        }
        Lep(*p++);
    }
}

template <typename Cel>
void CsvSzoveg<Cel>::Lep(char c) {
    const CsvAtmenet m = CSV_ATMENETEK.t[allapot][static_cast<unsigned char>(c)];
    Kezdodik(m.allapot);
    switch (m.lepes) {
        case CSV_SEMMI:
            break;
        case CSV_BAJT:
            cel.MezoBajt(c);
            break;
        case CSV_SOR_BAJT:
            cel.MezoBajt(c);
            ++sorvegek;
            break;
        case CSV_MEZO_VEGE:
            cel.MezoVege();
            break;
        case CSV_REKORD_VEGE:
            cel.MezoVege();
            cel.RekordVege();
            ++sorvegek;
            break;
        case CSV_URES_SOR:
            ++sorvegek;
            break;
        case CSV_IDEZET_NYIT:
            idezetSora = Sor();
            break;
        case CSV_CR_BAJT:
            cel.MezoBajt('\r');
            allapot = CSV_MEZOBEN;
            Lep(c);
            return;
    }
    allapot = m.allapot;
}

template <typename Cel>
bool CsvSzoveg<Cel>::Vege() {
    if (bom < 3) {
        // A file shorter than the mark, which began like it.
        const int taken = bom;
        bom = 3;
        for (int i = 0; i < taken; ++i) Lep(static_cast<char>(CSV_BOM[i]));
    }
    switch (allapot) {
        case CSV_REKORD_ELEJE:
            return true;
        case CSV_IDEZETT:
            return false;
        case CSV_REKORD_ELEJE_CR:
        case CSV_CR_UTAN:
            // The CR ends no line: it is the field's.
            Kezdodik(CSV_MEZOBEN);
            cel.MezoBajt('\r');
            break;
        case CSV_MEZO_ELEJE:
        case CSV_MEZOBEN:
        case CSV_IDEZET_UTAN:
        case CSV_ALLAPOTOK:
            break;
    }
    cel.MezoVege();
    cel.RekordVege();
    allapot = CSV_REKORD_ELEJE;
    return true;
}

#endif  // NATJOIN_CSV_CSV_NYELVTAN_H_
