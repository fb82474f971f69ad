#ifndef NATJOIN_RENDSZER_ATMENETI_FAJL_H_
#define NATJOIN_RENDSZER_ATMENETI_FAJL_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "containers/bajt_tar.h"

// A file of the run's own for what does not fit in memory. It is created in
// the folder that AtmenetiMappaBeallit names without a name where the file
// system allows it, else as "spill.natjoin-tmp-PID-N", whose name is removed
// at once (or by the signal handler, should the run end between the two): it
// lives, nameless, while it is open, so that nothing of it is left on any
// exit path, signals included.
// Bytes are appended through a buffer and read back from any place. Where
// they fit in memory after all, the same file may be held there instead, as
// it always is on Windows.
class AtmenetiFajl {
  public:
    // Appends through a buffer of `puffer` bytes.
    explicit AtmenetiFajl(std::size_t puffer = PUFFER) : pufferMeret(puffer) {}
    AtmenetiFajl(const AtmenetiFajl&) = delete;
    AtmenetiFajl& operator=(const AtmenetiFajl&) = delete;
    ~AtmenetiFajl();

    // Creates the file; false when that fails (Hibakod says why).
    bool Letrehoz();
    // Holds the bytes in memory instead of a file.
    void MemoriabanTart() { memoriaban = true; }
    // Appends bytes. False on a write error (the disk is full, a file-size
    // limit); every write after one that failed fails too.
    bool Ir(const void* adat, std::size_t hossz) {
        if (memoriaban) {
            tar.Hozzaad(static_cast<const char*>(adat), hossz);
            return true;
        }
        if (hossz <= pufferMeret - puffer) {
            std::memcpy(pufferAdat.get() + puffer, adat, hossz);
            puffer += hossz;
            return !hibas;
        }
        return IrNagy(static_cast<const char*>(adat), hossz);
    }
    // Room for `hossz` bytes at the end of the buffer, to be written in place
    // and counted by Hozzaszamol; nullptr when the buffer cannot hold them
    // (use Ir then) or a write failed.
    char* Hely(std::size_t hossz) {
        if (memoriaban) return tar.Vege(hossz);
        if (hossz > pufferMeret - puffer && (!Urit() || hossz > pufferMeret)) return nullptr;
        return hibas ? nullptr : pufferAdat.get() + puffer;
    }
    void Hozzaszamol(std::size_t hossz) {
        if (memoriaban) {
            tar.Hozzaszamol(hossz);
        } else {
            puffer += hossz;
        }
    }
    // The bytes, where they are held in memory (else nullptr).
    const char* Memoria() const { return memoriaban ? tar.Adat() : nullptr; }
    // Writes what the buffer holds; false as Ir.
    bool Urit();
    // The same, and the buffer's room is given back: what is written after
    // this goes out unbuffered (a file once complete keeps no buffer).
    bool Befejez() {
        const bool jo = Urit();
        if (pufferAdat) {
            pufferAdat.reset();
            pufferMeret = 0;
        }
        return jo;
    }
    // Reads up to `hossz` bytes from byte `honnan`: how many, 0 at the end,
    // -1 on a read error. REQUIRES: Urit since the last Ir.
    long long Olvas(std::uint64_t honnan, void* cel, std::size_t hossz);
    // How many bytes were appended.
    std::uint64_t Meret() const { return memoriaban ? tar.Hossz() : kiirt + puffer; }
    bool Hibas() const { return hibas; }
    // The system's error number of the failed step.
    int Hibakod() const { return hibakod; }
    // Fails every write from now on, as one would with error number `kod`.
    void Elront(int kod) {
        hibas = true;
        hibakod = kod;
    }

    static constexpr std::size_t PUFFER = std::size_t(1) << 18;

  private:
    bool IrNagy(const char* adat, std::size_t hossz);
    bool Kiir(const char* adat, std::size_t hossz);
    // Counts `hossz` bytes more where the file is held in memory; false
    // where that would pass their part of the budget.
    bool Foglal(std::size_t hossz);

    int leiro = -1;
    bool memoriaSzamol = false;  // it lies in memory: its bytes count
    std::uint64_t foglalt = 0;   // what it counts
    int hibakod = 0;
    bool hibas = false;
    bool memoriaban = false;
    BajtTar tar;  // the bytes, where they are held in memory
    std::uint64_t kiirt = 0;
    std::size_t pufferMeret;
    std::size_t puffer = 0;  // bytes in the buffer
    std::unique_ptr<char[]> pufferAdat;
};

// Removes the names of temporary files being created at this moment (a
// file's name lives only from its creation to its removal right after).
// Safe to call from a signal handler.
void KeletkezoAtmenetiketTorol() noexcept;

// How many temporary files the run has made so far (the tests ask).
long long AtmenetiFajlokSzama();

// How many temporary files the run may hold open at once: the system's
// limit of open files, less room for the run's other files.
int NyithatoAtmenetiFajlok();

// Reads a temporary file from a place on, through a buffer of its own.
class AtmenetiOlvaso {
  public:
    // Reads bytes `honnan` to `vege` through a buffer of `puffer` bytes.
    // REQUIRES: `fajl` outlives the reader and is not written meanwhile.
    AtmenetiOlvaso(AtmenetiFajl& fajl, std::uint64_t honnan, std::uint64_t vege,
                   std::size_t puffer = PUFFER);
    AtmenetiOlvaso(const AtmenetiOlvaso&) = delete;
    AtmenetiOlvaso& operator=(const AtmenetiOlvaso&) = delete;

    // Copies the next `hossz` bytes to `cel`; false at the end or on a read error.
    bool Olvas(void* cel, std::size_t hossz);
    // The next `hossz` bytes in place, valid until the next call; nullptr as
    // Olvas. REQUIRES: hossz <= Puffer().
    const char* Helyben(std::size_t hossz);
    bool Vege() const { return poz == meddig && honnan == vege; }
    std::size_t Puffer() const { return fajl.Memoria() != nullptr ? SIZE_MAX : meret; }

    static constexpr std::size_t PUFFER = std::size_t(1) << 18;

  private:
    bool Tolt(std::size_t kell);

    AtmenetiFajl& fajl;
    std::uint64_t honnan;  // the next byte of the file not in the buffer
    std::uint64_t vege;
    std::size_t meret;
    std::unique_ptr<char[]> puffer;
    std::size_t poz = 0;
    std::size_t meddig = 0;
};

// The folder the temporary files go into: $TMPDIR when it is set; else the
// first of the folder of `kimenetNev` (none for an output in /dev or /proc,
// where natjoin makes no file), /tmp and /var/tmp that takes files and keeps
// them on a disk, or, where each of those is held in memory (a tmpfs), the
// first that takes files. Where the folder is held in memory, the files are
// memory too: they share the budget (KeretetMegoszt), and a write that
// would take them past their part of it fails as on a full disk.
void AtmenetiMappaBeallit(const std::string& kimenetNev);
const std::string& AtmenetiMappa();
// Whether $TMPDIR named the folder.
bool AtmenetiMappaTmpdirbol();
// Whether the folder lies on a file system held in memory.
bool AtmenetiMappaMemoriaban();
// Whether a write failed because the files held in memory had their part of
// the budget full.
bool AtmenetiMemoriaTele();

#endif  // NATJOIN_RENDSZER_ATMENETI_FAJL_H_
