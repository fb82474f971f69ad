#ifndef NATJOIN_RENDSZER_BEMENETI_FAJL_H_
#define NATJOIN_RENDSZER_BEMENETI_FAJL_H_

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "rendszer/szabvanyos_nev.h"
#include "rendszer/szoveg_mod.h"

class BemenetBajtjai;

// What identifies one file on its file system, whatever name reaches it.
struct FajlAzonosito {
    unsigned long long eszkoz = 0;
    unsigned long long sorszam = 0;
};

// Whether an output name denotes the opened input.
enum class Azonossag { KULONBOZO, AZONOS, NEM_TUDNI };

// The input file: opened once for reading, never for writing; its identity is
// taken from what was opened, and its bytes are read once, whatever kind of
// file it is (a regular file, a pipe, a FIFO, a /proc file).
class BemenetiFajl {
  public:
    BemenetiFajl() = default;
    BemenetiFajl(const BemenetiFajl&) = delete;
    BemenetiFajl& operator=(const BemenetiFajl&) = delete;
    ~BemenetiFajl();

    // Opens `nev` for reading ("-": standard input, read through a duplicate
    // of its descriptor). False when it cannot be opened or is a folder.
    bool Megnyit(const std::string& nev);
    // Whether `kimenetNev` ("-": standard output) denotes the opened file
    // now. A name whose file exists but cannot be looked up gives NEM_TUDNI.
    // REQUIRES: Megnyit succeeded.
    Azonossag KimenetHozMer(const std::string& kimenetNev) const;
    // The next piece of the file, false at its end or on a read error (then
    // Hibas()); the file is closed at its end. With a copy set, every piece
    // is also added to it as text mode reads it (a CR right before an LF
    // dropped): written into the copy's output file (a failed write stops
    // the copy, see the file's Hibas), or else kept in its memory (throws
    // std::bad_alloc when memory runs out). The piece stays valid until the
    // next call. Fits DarabForras.
    // REQUIRES: Megnyit succeeded.
    static bool Darab(void* fajl, const char** eleje, std::size_t* hossz);
    // The same into `cel` (at most `meret` bytes; `*hossz` gets how many),
    // without telling the progress line.
    bool Olvas(char* cel, std::size_t meret, std::size_t* hossz);
    // How many bytes were read so far, and the size of a regular file (0 for
    // anything else, or before the first read).
    unsigned long long Olvasott() const { return olvasott; }
    unsigned long long Meret() const { return meret > 0 ? meret - 1 : 0; }
    void MasolatotBeallit(BemenetBajtjai* cel) { masolat = cel; }
    bool Hibas() const { return olvasasiHiba; }
    // True iff the file opened is a regular file, whose bytes can be read
    // again from any place (Ujraolvas).
    bool Rendes() const { return rendes; }
    // Keeps the file open at its end, to be read again (Ujraolvas).
    void NyitvaTart() { nyitvaTart = true; }
    // Reads up to `hossz` bytes from byte `honnan` of the file: how many, 0
    // at its end, -1 on an error (Hibakod is not changed). Several threads
    // may read at once (where there are several).
    // REQUIRES: Rendes(), and NyitvaTart before the end was read.
    long long Ujraolvas(std::uint64_t honnan, char* cel, std::size_t hossz) const;
    // True once the copy failed and the input has since given bytes past
    // the end it was known to have at that moment: a regular file's size
    // then, or for anything else (a pipe, a device, which may never end)
    // the bytes read until then.
    bool IsmertVegenTul() const { return masolatHibas && olvasott > ismertVeg; }

    // The system's error number of the last failed step.
    int Hibakod() const { return hibakod; }
    // The name it was opened by.
    const std::string& Nev() const { return nev; }

  private:
    std::string nev;
    void Masol(const char* adat, std::size_t hossz);
    auto Masolo() {
        return [this](const char* adat, std::size_t hossz) { Masol(adat, hossz); };
    }
    void Lezar();

    int leiro = -1;
    int hibakod = 0;
    FajlAzonosito azonosito;
    std::unique_ptr<char[]> puffer;
    BemenetBajtjai* masolat = nullptr;
    SzovegMod szovegMod;  // the copy is the input as text mode reads it
    bool olvasasiHiba = false;
    bool rendes = false;
    bool nyitvaTart = false;
    unsigned long long olvasott = 0;   // bytes read by Darab
    unsigned long long meret = 0;      // a regular file's size + 1, once known (1: other)
    bool masolatHibas = false;         // a write of the copy failed
    unsigned long long ismertVeg = 0;  // then: see IsmertVegenTul
};

#endif  // NATJOIN_RENDSZER_BEMENETI_FAJL_H_
