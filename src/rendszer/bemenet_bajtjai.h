#ifndef NATJOIN_RENDSZER_BEMENET_BAJTJAI_H_
#define NATJOIN_RENDSZER_BEMENET_BAJTJAI_H_

#include <cstddef>
#include <memory>

#include "containers/bajt_tar.h"

class KimenetiFajl;

// The input file's bytes as text mode reads them (a CR LF as one line feed),
// kept by their one owner for the writer's copy and for the error details:
// in the output's temporary file, where the copy goes as the input is read,
// or else in memory.
class BemenetBajtjai {
  public:
    // The copy is written into `masolat` (nullptr: held in memory).
    explicit BemenetBajtjai(KimenetiFajl* masolat = nullptr) : masolat(masolat) {}
    BemenetBajtjai(const BemenetBajtjai&) = delete;
    BemenetBajtjai& operator=(const BemenetBajtjai&) = delete;

    // The output file holding the copy, or nullptr.
    KimenetiFajl* Masolat() const { return masolat; }
    // False when the bytes are not to be had: their copy in the output file
    // could not be written, and the file is gone.
    bool Megvan() const;
    // The bytes held in memory (empty where they went into the output file).
    BajtTar& Tar() { return tar; }
    const BajtTar& Tar() const { return tar; }

    // Reads the bytes again from the start, piece by piece.
    class Olvaso {
      public:
        explicit Olvaso(const BemenetBajtjai& bajtok) : bajtok(bajtok) {}
        Olvaso(const Olvaso&) = delete;
        Olvaso& operator=(const Olvaso&) = delete;
        // The next piece; false at the end, or where the file cannot be read
        // back. Fits DarabForras.
        static bool Darab(void* olvaso, const char** eleje, std::size_t* hossz);

      private:
        const BemenetBajtjai& bajtok;
        std::size_t honnan = 0;
        std::unique_ptr<char[]> puffer;
    };

  private:
    KimenetiFajl* masolat;
    BajtTar tar;
};

#endif  // NATJOIN_RENDSZER_BEMENET_BAJTJAI_H_
