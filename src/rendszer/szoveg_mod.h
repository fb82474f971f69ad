#ifndef NATJOIN_RENDSZER_SZOVEG_MOD_H_
#define NATJOIN_RENDSZER_SZOVEG_MOD_H_

#include <cstddef>
#include <cstring>

// Copies bytes as text mode reads them, piece by piece: a CR standing right
// before an LF is dropped, also when the two fall into different pieces.
// The kept bytes reach `cel(adat, hossz)` in runs, in order.
class SzovegMod {
  public:
    template <typename Cel>
    void Darab(const char* adat, std::size_t hossz, Cel&& cel) {
        if (hossz == 0) return;
        const char* const vege = adat + hossz;
        if (fuggoCR && *adat != '\n') cel("\r", 1);
        fuggoCR = false;
        const char* szakasz = adat;
        for (const char* p = adat;;) {
            const void* talalt = std::memchr(p, '\r', static_cast<std::size_t>(vege - p));
            if (talalt == nullptr) break;
            const char* cr = static_cast<const char*>(talalt);
            if (cr + 1 == vege) {
                // Whether an LF follows, the next piece tells.
                cel(szakasz, static_cast<std::size_t>(cr - szakasz));
                fuggoCR = true;
                return;
            }
            if (cr[1] == '\n') {
                cel(szakasz, static_cast<std::size_t>(cr - szakasz));
                szakasz = cr + 1;
            }
            p = cr + 1;
        }
        cel(szakasz, static_cast<std::size_t>(vege - szakasz));
    }

    // After the last piece: a CR that ended it is kept.
    template <typename Cel>
    void Vege(Cel&& cel) {
        if (fuggoCR) cel("\r", 1);
        fuggoCR = false;
    }

  private:
    bool fuggoCR = false;
};

#endif  // NATJOIN_RENDSZER_SZOVEG_MOD_H_
