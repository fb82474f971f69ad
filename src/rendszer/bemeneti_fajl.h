#ifndef NATJOIN_RENDSZER_BEMENETI_FAJL_H_
#define NATJOIN_RENDSZER_BEMENETI_FAJL_H_

#include <string>

#include "rendszer/bajtok.h"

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

    // Opens `nev` for reading. False when it cannot be opened or is a folder.
    bool Megnyit(const std::string& nev);
    // Whether `kimenetNev` denotes the opened file now. A name whose file
    // exists but cannot be looked up gives NEM_TUDNI.
    // REQUIRES: Megnyit succeeded.
    Azonossag KimenetHozMer(const std::string& kimenetNev) const;
    // Appends every byte up to the end of the file to `cel` and closes the
    // file. False on a read error. Throws std::bad_alloc when memory runs out.
    // REQUIRES: Megnyit succeeded.
    bool Beolvas(Bajtok& cel);

    // The system's error number of the last failed step.
    int Hibakod() const { return hibakod; }
    // The name it was opened by.
    const std::string& Nev() const { return nev; }

  private:
    std::string nev;
    int leiro = -1;
    int hibakod = 0;
    FajlAzonosito azonosito;
};

#endif  // NATJOIN_RENDSZER_BEMENETI_FAJL_H_
