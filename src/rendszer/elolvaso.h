#ifndef NATJOIN_RENDSZER_ELOLVASO_H_
#define NATJOIN_RENDSZER_ELOLVASO_H_

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>

#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/bemeneti_fajl.h"

// The input read ahead: a thread of its own reads the input's next pieces
// (and writes their copy, see BemenetiFajl::Olvas) while the loader parses
// the pieces read before, at most a few pieces ahead. Where one thread works
// (NATJOIN_THREADS=1, Windows, or no thread can be started) the pieces are
// read when they are asked for. Either way the loader gets the same pieces,
// each with the state of the copy right after it was read.
class Elolvaso {
  public:
    // The state of the input and of its copy right after a piece was read.
    struct Allapot {
        bool sajatHibas = false;          // the run's own file of the copy failed (BemenetBajtjai)
        int sajatHibakod = 0;             // and why
        bool ismertVegenTul = false;      // see BemenetiFajl::IsmertVegenTul
        bool fajlban = false;             // the copy lies in a file (BemenetBajtjai::Fajlban)
        bool megvan = true;               // the copy is to be had (BemenetBajtjai::Megvan)
        unsigned long long olvasott = 0;  // bytes of the input read
        unsigned long long meret = 0;     // its size, where it is a regular file
    };

    // REQUIRES: `fajl` is open and feeds `bajtok`; both outlive the reader.
    Elolvaso(BemenetiFajl& fajl, const BemenetBajtjai& bajtok);
    Elolvaso(const Elolvaso&) = delete;
    Elolvaso& operator=(const Elolvaso&) = delete;
    // Stops the reading thread (once its piece in hand is read).
    ~Elolvaso();

    // The next piece, valid until the next call; false at the input's end
    // or after a read error (the file's Hibas). Fits DarabForras. An
    // exception the reading thread met (out of memory) is thrown here.
    static bool Darab(void* elolvaso, const char** eleje, std::size_t* hossz);
    // The state after the piece Darab gave last.
    const Allapot& Utolso() const { return utolso; }
    // Waits until the reading thread is done; then the file and the bytes
    // may be looked at again.
    void Befejez();

  private:
    struct Szal;
    static constexpr int HELYEK = 8;
    static constexpr std::size_t HELY_MERET = std::size_t(1) << 18;

    // Reads one piece into `hely`, here; false at the end.
    bool Beolvas(char* cel, std::size_t* hossz, Allapot& allapot);

    BemenetiFajl& fajl;
    const BemenetBajtjai& bajtok;
    Allapot utolso;
    std::unique_ptr<char[]> egyPuffer;  // where one thread reads
    Szal* szal = nullptr;               // nullptr: pieces are read in Darab
};

#endif  // NATJOIN_RENDSZER_ELOLVASO_H_
