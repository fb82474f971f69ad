#include "rendszer/lathato.h"

#include <cstdint>
#include <cstdio>

namespace {

// One character of a text: its code point and bytes, or a byte that does
// not begin a well-formed UTF-8 character (`utf8` false, `hossz` 1).
struct Jel {
    std::uint32_t kod;
    std::size_t hossz;
    bool utf8;
};

// The character at byte `i` of `s`: well-formed UTF-8 only (no overlong
// forms, no surrogates, nothing past U+10FFFF).
Jel JelNal(const std::string& s, std::size_t i) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char elso = b(i);
    if (elso < 0x80) return {elso, 1, true};
    std::size_t hossz = 0;
    std::uint32_t kod = 0;
    unsigned char also = 0x80, felso = 0xBF;  // the range of the second byte
    if (elso >= 0xC2 && elso <= 0xDF) {
        hossz = 2;
        kod = elso & 0x1Fu;
    } else if (elso >= 0xE0 && elso <= 0xEF) {
        hossz = 3;
        kod = elso & 0x0Fu;
        if (elso == 0xE0) also = 0xA0;
        if (elso == 0xED) felso = 0x9F;
    } else if (elso >= 0xF0 && elso <= 0xF4) {
        hossz = 4;
        kod = elso & 0x07u;
        if (elso == 0xF0) also = 0x90;
        if (elso == 0xF4) felso = 0x8F;
    } else {
        return {elso, 1, false};
    }
    if (i + hossz > s.size()) return {elso, 1, false};
    for (std::size_t k = 1; k < hossz; ++k) {
        const unsigned char c = b(i + k);
        if (k == 1 ? (c < also || c > felso) : (c < 0x80 || c > 0xBF)) return {elso, 1, false};
        kod = (kod << 6) | (c & 0x3Fu);
    }
    return {kod, hossz, true};
}

// The characters beyond ASCII that do not show as themselves.
bool Lathatatlan(std::uint32_t kod) {
    return (kod >= 0x80 && kod <= 0xA0) || kod == 0xAD || kod == 0x34F || kod == 0x61C ||
           kod == 0x115F || kod == 0x1160 || kod == 0x180E || (kod >= 0x2000 && kod <= 0x200F) ||
           (kod >= 0x2028 && kod <= 0x202F) || (kod >= 0x205F && kod <= 0x206F) || kod == 0x3000 ||
           kod == 0x3164 || (kod >= 0xFE00 && kod <= 0xFE0F) || kod == 0xFEFF || kod == 0xFFA0 ||
           (kod >= 0xFFF9 && kod <= 0xFFFB) || (kod >= 0xE0000 && kod <= 0xE0FFF);
}

// Whether LathatoSor escapes the character `jel`.
bool Escapelt(const Jel& jel) {
    if (!jel.utf8) return true;
    if (jel.hossz == 1) return jel.kod < 0x20 || jel.kod == 0x7F;
    return Lathatatlan(jel.kod);
}

// What the common ones are called.
const char* Neve(std::uint32_t kod) {
    switch (kod) {
        case 0xFEFF:
            return "a byte order mark (U+FEFF)";
        case 0xA0:
            return "a no-break space (U+00A0)";
        case 0x202F:
            return "a narrow no-break space (U+202F)";
        case 0x200B:
            return "a zero-width space (U+200B)";
        case 0x200C:
            return "a zero-width non-joiner (U+200C)";
        case 0x200D:
            return "a zero-width joiner (U+200D)";
        case 0x2060:
            return "a word joiner (U+2060)";
        case 0xAD:
            return "a soft hyphen (U+00AD)";
        case 0x200E:
            return "a left-to-right mark (U+200E)";
        case 0x200F:
            return "a right-to-left mark (U+200F)";
        case 0x3000:
            return "an ideographic space (U+3000)";
        default:
            return nullptr;
    }
}

std::string KodSzoveg(std::uint32_t kod) {
    char puffer[16];
    std::snprintf(puffer, sizeof puffer, "U+%04X", static_cast<unsigned>(kod));
    return puffer;
}

// The escapes of the bytes of `jel`, at byte `i` of `s`.
std::string Escape(const std::string& s, std::size_t i, const Jel& jel) {
    if (jel.utf8 && jel.hossz == 1) {
        if (jel.kod == '\t') return "\\t";
        if (jel.kod == '\r') return "\\r";
        if (jel.kod == '\n') return "\\n";
    }
    std::string escape;
    for (std::size_t k = 0; k < jel.hossz; ++k) {
        char puffer[8];
        std::snprintf(puffer, sizeof puffer, "\\x%02X", static_cast<unsigned char>(s[i + k]));
        escape += puffer;
    }
    return escape;
}

// What an escaped character is, for a sentence; "" for a control character.
std::string Leiras(const std::string& s, std::size_t i, const Jel& jel) {
    if (!jel.utf8) return "the byte " + Escape(s, i, jel) + ", which is not UTF-8";
    if (jel.hossz == 1) return "";
    const char* nev = Neve(jel.kod);
    return nev != nullptr ? nev : "the character " + KodSzoveg(jel.kod);
}

// Walks the characters of `s`: `f(i, jel)` for each.
template <typename F>
void Bejar(const std::string& s, F f) {
    for (std::size_t i = 0; i < s.size();) {
        const Jel jel = JelNal(s, i);
        f(i, jel);
        i += jel.hossz;
    }
}

}  // namespace

std::string LathatoSor(const std::string& sor) {
    std::string lathato;
    lathato.reserve(sor.size());
    std::string nevek;    // "; X is Y, Z is W"
    std::string mondott;  // the kinds named so far, each between two "|"
    Bejar(sor, [&](std::size_t i, const Jel& jel) {
        if (!Escapelt(jel)) {
            lathato.append(sor, i, jel.hossz);
            return;
        }
        const std::string escape = Escape(sor, i, jel);
        lathato += escape;
        if (jel.utf8 && jel.hossz == 1) return;
        const char* nev = jel.utf8 ? Neve(jel.kod) : nullptr;
        const std::string fajta = !jel.utf8        ? "not UTF-8"
                                  : nev != nullptr ? nev
                                                   : KodSzoveg(jel.kod);
        if (mondott.find("|" + fajta + "|") != std::string::npos) return;
        if (sor.find(fajta) != std::string::npos) return;  // the line says it
        mondott += "|" + fajta + "|";
        nevek += (nevek.empty() ? "; " : ", ") + escape + " is " + fajta;
    });
    return lathato + nevek;
}

std::string LathatatlanNelkul(const std::string& szoveg) {
    std::string marad;
    Bejar(szoveg, [&](std::size_t i, const Jel& jel) {
        if (!Escapelt(jel)) marad.append(szoveg, i, jel.hossz);
    });
    return marad;
}

std::string LathatatlanokLeirasa(const std::string& szoveg) {
    std::string leirasok[3];  // the first, the second, and the last of more
    int darab = 0;
    Bejar(szoveg, [&](std::size_t i, const Jel& jel) {
        if (!Escapelt(jel)) return;
        std::string leiras = Leiras(szoveg, i, jel);
        if (leiras.empty()) leiras = "the control character " + Escape(szoveg, i, jel);
        for (int k = 0; k < darab && k < 3; ++k) {
            if (leirasok[k] == leiras) return;
        }
        leirasok[darab < 2 ? darab : 2] = leiras;
        ++darab;
    });
    if (darab == 0) return "";
    if (darab == 1) return leirasok[0];
    if (darab == 2) return leirasok[0] + " and " + leirasok[1];
    return leirasok[0] + ", " + leirasok[1] + " and more";
}
