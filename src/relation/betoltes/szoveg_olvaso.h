#ifndef NATJOIN_RELATION_BETOLTES_SZOVEG_OLVASO_H_
#define NATJOIN_RELATION_BETOLTES_SZOVEG_OLVASO_H_

#include <cstddef>
#include <cstdint>

// Hands out the bytes of a source piece by piece: sets `*eleje` and
// `*hossz` to the next piece and returns true, or returns false at the end.
using DarabForras = bool (*)(void* forras, const char** eleje, std::size_t* hossz);

// Reads bytes as text mode does on every platform: a carriage return
// standing right before a line feed is dropped; every other byte, a lone CR
// included, comes through unchanged. Bytes that text mode has read already
// (a copy of the input made as text mode reads it) are read as they are.
// The bytes are either held in memory whole or come from a source piece by
// piece.
class SzovegOlvaso {
  public:
    static constexpr int VEGE = -1;

    // REQUIRES: the bytes outlive the reader.
    SzovegOlvaso(const char* adat, std::size_t hossz)
        : poz(adat), vege(adat + hossz), darabEleje(adat) {}
    // `szovegMod`: whether a CR LF is still to be read as a line feed.
    // REQUIRES: each piece stays valid until the next one is asked for.
    SzovegOlvaso(DarabForras tolto, void* forras, bool szovegMod = true)
        : tolto(tolto), forras(forras), szovegMod(szovegMod) {}
    SzovegOlvaso(const SzovegOlvaso&) = delete;
    SzovegOlvaso& operator=(const SzovegOlvaso&) = delete;

    // The next character (0..255), or VEGE once the bytes are exhausted.
    int Kovetkezo() {
        if (poz == vege && !Tolt()) return VEGE;
        const unsigned char c = static_cast<unsigned char>(*poz++);
        if (c == '\r' && szovegMod && (poz != vege || Tolt()) && *poz == '\n') {
            ++poz;
            ++elhagyott;
            return '\n';
        }
        return c;
    }

    // The bytes of the current piece not taken yet, the next piece once it is
    // used up; false at the end. The bytes are raw: a CR LF is still two.
    bool Nyers(const char*& eleje, const char*& nyersVege) {
        if (poz == vege && !Tolt()) return false;
        eleje = poz;
        nyersVege = vege;
        return true;
    }
    // Takes the bytes of the piece Nyers gave up to `hol`.
    // REQUIRES: `hol` lies in that piece, and not right after a CR.
    void Atlep(const char* hol) { poz = hol; }

    // How many bytes have been taken so far.
    std::uint64_t Olvasott() const {
        return korabbiDarabok + static_cast<std::uint64_t>(poz - darabEleje);
    }
    // How many characters have been taken so far: the bytes, less the CR of
    // every CR LF read as one line feed; where the next character stands in
    // the input as text mode reads it.
    std::uint64_t Karakterek() const { return Olvasott() - elhagyott; }

  private:
    bool Tolt() {
        if (tolto == nullptr) return false;
        korabbiDarabok += static_cast<std::uint64_t>(vege - darabEleje);
        const char* eleje = nullptr;
        std::size_t hossz = 0;
        while (hossz == 0) {
            if (!tolto(forras, &eleje, &hossz)) {
                poz = vege = darabEleje = nullptr;
                return false;
            }
        }
        poz = darabEleje = eleje;
        vege = eleje + hossz;
        return true;
    }

    const char* poz = nullptr;
    const char* vege = nullptr;
    const char* darabEleje = nullptr;
    std::uint64_t korabbiDarabok = 0;
    std::uint64_t elhagyott = 0;  // CRs dropped before a line feed
    DarabForras tolto = nullptr;
    void* forras = nullptr;
    bool szovegMod = true;
};

#endif  // NATJOIN_RELATION_BETOLTES_SZOVEG_OLVASO_H_
