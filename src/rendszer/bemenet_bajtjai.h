#ifndef NATJOIN_RENDSZER_BEMENET_BAJTJAI_H_
#define NATJOIN_RENDSZER_BEMENET_BAJTJAI_H_

#include <cstddef>
#include <cstdint>
#include <memory>

#include "containers/bajt_tar.h"
#include "rendszer/atmeneti_fajl.h"

class KimenetiFajl;

// The input file's bytes as text mode reads them (a CR LF as one line feed),
// kept by their one owner for the writer's copy, for the error details and
// for the tables whose values are read again where they stand: in the
// output's temporary file, where the copy goes as the input is read; or else
// in memory, moved into a temporary file of the run's own once they pass a
// size and such a file can be made.
class BemenetBajtjai {
  public:
    // The copy is written into `masolat` (nullptr: kept as said above, in
    // memory up to `memoriaig` bytes).
    BemenetBajtjai(KimenetiFajl* masolat, std::uint64_t memoriaig)
        : masolat(masolat), memoriaig(memoriaig) {}
    BemenetBajtjai(const BemenetBajtjai&) = delete;
    BemenetBajtjai& operator=(const BemenetBajtjai&) = delete;

    // Adds bytes of the copy. False when they cannot be kept: the output
    // file's write failed (see the file's Hibas), or the run's own file's
    // (SajatHibas).
    bool Hozzaad(const char* adat, std::size_t hossz);
    // Once every byte is in.
    bool Lezar();

    // The output file holding the copy, or nullptr.
    KimenetiFajl* Masolat() const { return masolat; }
    // The run's own file holding the copy, or nullptr.
    AtmenetiFajl* Sajat() const { return sajat.get(); }
    // True iff writing the run's own file failed (Sajat says why).
    bool SajatHibas() const { return sajatHibas; }
    // False when the bytes are not to be had: their copy in the output file
    // could not be written, and the file is gone.
    bool Megvan() const;
    // True iff the bytes lie in a file they can be read back from.
    bool Fajlban() const { return masolat != nullptr || sajat != nullptr; }
    // The bytes held in memory (empty where they lie in a file).
    const BajtTar& Tar() const { return tar; }
    // How many bytes there are.
    std::uint64_t Hossz() const { return hossz; }

    // Reads the bytes again from a place on, piece by piece.
    class Olvaso {
      public:
        explicit Olvaso(const BemenetBajtjai& bajtok, std::uint64_t honnan = 0)
            : bajtok(bajtok), honnan(honnan) {}
        Olvaso(const Olvaso&) = delete;
        Olvaso& operator=(const Olvaso&) = delete;
        // The next piece; false at the end, or where the bytes cannot be read
        // back (Hibas). Fits DarabForras.
        static bool Darab(void* olvaso, const char** eleje, std::size_t* hossz);
        // True iff a piece could not be read back before the end.
        bool Hibas() const { return hibas; }

      private:
        const BemenetBajtjai& bajtok;
        std::uint64_t honnan;
        bool hibas = false;
        std::unique_ptr<char[]> puffer;
    };

  private:
    KimenetiFajl* masolat;
    const std::uint64_t memoriaig;
    std::unique_ptr<AtmenetiFajl> sajat;
    bool sajatHibas = false;
    bool sajatNemLehet = false;  // no such file could be made
    BajtTar tar;
    std::uint64_t hossz = 0;
};

#endif  // NATJOIN_RENDSZER_BEMENET_BAJTJAI_H_
