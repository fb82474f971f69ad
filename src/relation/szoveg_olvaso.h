#ifndef NATJOIN_RELATION_SZOVEG_OLVASO_H_
#define NATJOIN_RELATION_SZOVEG_OLVASO_H_

#include <cstddef>
#include <cstring>
#include <string>

// Reads bytes held in memory as text mode does on every platform: a carriage
// return standing right before a line feed is dropped; every other byte, a
// lone CR included, comes through unchanged.
class SzovegOlvaso {
  public:
    static constexpr int VEGE = -1;

    // REQUIRES: the bytes outlive the reader.
    SzovegOlvaso(const char* adat, std::size_t hossz)
        : eleje(adat), poz(adat), vege(adat + hossz) {}
    SzovegOlvaso(const SzovegOlvaso&) = delete;
    SzovegOlvaso& operator=(const SzovegOlvaso&) = delete;

    // The next character (0..255), or VEGE once the bytes are exhausted.
    int Kovetkezo() {
        if (poz == vege) return VEGE;
        const unsigned char c = static_cast<unsigned char>(*poz++);
        if (c == '\r' && poz != vege && *poz == '\n') {
            ++poz;
            return '\n';
        }
        return c;
    }

    // Appends to `cel` the characters up to the first one that `megallit`
    // marks, then takes that one and returns it as Kovetkezo would; VEGE at
    // the end. The same as taking the characters one by one, only faster.
    // REQUIRES: `megallit` marks the CR.
    int Futam(std::string& cel, const bool (&megallit)[256]) {
        const char* kezdet = poz;
        while (poz != vege && !megallit[static_cast<unsigned char>(*poz)]) ++poz;
        cel.append(kezdet, static_cast<std::size_t>(poz - kezdet));
        return Kovetkezo();
    }

    // How many bytes there are from the current position up to the end of the
    // first blank line after it (a line feed followed by a line feed or by
    // CR LF), or to the end of the bytes.
    std::size_t BlankSorig() const {
        for (const char* p = poz; p != vege;) {
            const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(vege - p));
            if (lf == nullptr) break;
            const char* q = static_cast<const char*>(lf) + 1;
            if (q != vege && *q == '\r' && q + 1 != vege && q[1] == '\n') ++q;
            if (q != vege && *q == '\n') return static_cast<std::size_t>(q + 1 - poz);
            p = q;
        }
        return Maradek();
    }

    // How many bytes have been taken so far, and how many are left.
    std::size_t Olvasott() const { return static_cast<std::size_t>(poz - eleje); }
    std::size_t Maradek() const { return static_cast<std::size_t>(vege - poz); }

  private:
    const char* eleje;
    const char* poz;
    const char* vege;
};

#endif  // NATJOIN_RELATION_SZOVEG_OLVASO_H_
