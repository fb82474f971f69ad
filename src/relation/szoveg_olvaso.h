#ifndef NATJOIN_RELATION_SZOVEG_OLVASO_H_
#define NATJOIN_RELATION_SZOVEG_OLVASO_H_

#include <cstddef>
#include <streambuf>
#include <string>

// Reads a byte source as text mode does on every platform: a carriage return
// standing right before a line feed is dropped; every other byte, a lone CR
// included, comes through unchanged. Reads the source in large blocks.
class SzovegOlvaso {
  public:
    static constexpr int VEGE = -1;

    explicit SzovegOlvaso(std::streambuf* forras) : forras(forras) {}
    SzovegOlvaso(const SzovegOlvaso&) = delete;
    SzovegOlvaso& operator=(const SzovegOlvaso&) = delete;

    // The next character (0..255), or VEGE once the source is exhausted.
    int Kovetkezo() {
        if (poz == hossz && !Tolt()) return VEGE;
        unsigned char c = static_cast<unsigned char>(puffer[poz++]);
        if (c == '\r' && (poz < hossz || Tolt()) && puffer[poz] == '\n') {
            ++poz;
            return '\n';
        }
        return c;
    }

    // Appends to `cel` the characters up to the first one that `megallit`
    // marks, then takes that one and returns it as Kovetkezo would; VEGE at
    // the end of the source. The same as taking the characters one by one,
    // only faster. REQUIRES: `megallit` marks the CR.
    int Futam(std::string& cel, const bool (&megallit)[256]) {
        while (true) {
            if (poz == hossz && !Tolt()) return VEGE;
            const std::size_t eleje = poz;
            while (poz < hossz && !megallit[static_cast<unsigned char>(puffer[poz])]) ++poz;
            cel.append(puffer + eleje, poz - eleje);
            if (poz < hossz) return Kovetkezo();
        }
    }

    // How many bytes of the source have been taken so far.
    std::size_t Olvasott() const { return olvasott - (hossz - poz); }

    // Reads up to `legfeljebb` characters into `cel`; returns how many, 0 at the end.
    std::size_t Olvas(char* cel, std::size_t legfeljebb);

  private:
    bool Tolt();

    std::streambuf* forras;
    char puffer[1 << 16];
    std::size_t poz = 0;
    std::size_t hossz = 0;
    std::size_t olvasott = 0;
};

#endif  // NATJOIN_RELATION_SZOVEG_OLVASO_H_
