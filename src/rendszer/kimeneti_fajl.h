#ifndef NATJOIN_RENDSZER_KIMENETI_FAJL_H_
#define NATJOIN_RENDSZER_KIMENETI_FAJL_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

#include "rendszer/atmeneti_nev.h"

#ifndef _WIN32
#include <pthread.h>
#endif

// The output file, replaced only when it is complete. Where the name is a
// regular file, a symbolic link or nothing yet, the bytes go into a new
// temporary file beside it ("NAME.natjoin-tmp-PID-N"), which Lezar renames
// over the name: a link is replaced as a name, its target never written. The
// new file keeps the permission bits of the file it replaces, and where that
// is the name itself (no link), its owner and group as far as the system
// allows; a line on standard error says what it cannot keep. Where the name
// is something else that exists (a device, a FIFO, a terminal), the bytes are
// written into it directly.
//
// A name of a descriptor the process has open (/dev/stdout, /dev/stderr,
// /dev/stdin, /dev/fd/N, /proc/self/fd/N), and "-" for standard output, is
// written through that descriptor, whatever it leads to. Nothing is created or renamed in /dev
// (/dev/shm aside) or /proc: what exists there is written directly, what
// does not cannot be created.
//
// Until Lezar succeeds, destroying the object, a fatal ending (Vegzetes) and
// every signal that ends the process (see FolyamatotElokeszit) remove the
// temporary file (its name is published: AtmenetiNevetKozzetesz), from the
// moment it exists, so an existing output stays exactly as it was. The
// rename and KimenetHelyenVan turning true happen as one step for the
// signals from outside (MegszakitoJelzesek). At most one exists at a time.
//
// The temporary file reaches the disk before it is renamed, and the rename
// before Lezar returns, so that a power cut leaves the old output or the new
// one, never a part of it. A file written directly is not flushed.
class KimenetiFajl {
  public:
    KimenetiFajl() = default;
    KimenetiFajl(const KimenetiFajl&) = delete;
    KimenetiFajl& operator=(const KimenetiFajl&) = delete;
    ~KimenetiFajl();

    // False when the file cannot be created (a missing folder, a folder of
    // that name, no permission, a name in /dev or /proc that does not exist,
    // a descriptor that is not open for writing).
    bool Megnyit(const std::string& nev);
    // The same where the output goes through a temporary file; false, with
    // nothing opened, where it would be written directly or cannot be created.
    bool AtmenetitNyit(const std::string& nev);
    // Where `nev` names a descriptor the process has open, takes it now (or
    // fails, as Megnyit would) and returns true; before the run opens files
    // of its own, which could take a closed descriptor's number. False, with
    // nothing done, for any other name.
    bool LeiroNevetNyit(const std::string& nev);
    // Writes the bytes as they are from now on, on Windows too, whose files
    // are opened in text mode (an LF written as CR LF).
    void BinarisanIr();
    // True once Megnyit, AtmenetitNyit or LeiroNevetNyit opened the file,
    // or LeiroNevetNyit failed (Hibakod says why): nothing is to be opened.
    bool Eldolt() const { return eldolt; }
    bool Nyitva() const { return leiro >= 0; }
    // Writes all of `adat`. False on a write error (the disk is full); every
    // write after one that failed fails too. The failed write gives the
    // temporary file's room back at once: on the thread that opened the file
    // it closes and removes it; on another (a background writer) it only
    // empties it, and the opening thread removes it in Lezar or at the end.
    // May run on one other thread while the opening thread reads back.
    bool Ir(const char* adat, std::size_t hossz);
    bool Hibas() const { return hibas.load(); }
    // On the thread that opened the file, once a write failed (on another
    // thread, which only emptied it): closes and removes it now.
    // REQUIRES: nothing reads the file back meanwhile.
    void HibasatElvet() {
        if (hibas.load() && !kozvetlen) Elvet();
    }
    // Reads back up to `hossz` bytes of what was written, from byte `honnan`
    // of the file: how many, 0 at the end, -1 on an error (also once a write
    // failed). Not on Windows, where the file is in text mode.
    long long Visszaolvas(std::uint64_t honnan, char* cel, std::size_t hossz);
    // Closes the file and puts it in place: the temporary file is flushed to
    // the disk, renamed over the name, and then its folder is flushed. False
    // when the flush, the close or the rename fails, or a write failed
    // before; the temporary file is then gone and an existing output kept.
    bool Lezar();
    // True when Lezar failed in flushing the file to the disk.
    bool LemezreIrasHibas() const { return lemezreIrasHibas; }
    // The system's error number where the new output is in place but its
    // folder could not be flushed after the rename (a power cut may then
    // bring back the old name's file); 0 otherwise, also where the file
    // system offers no flush of a folder.
    int MappaHibakod() const { return mappaHibakod; }

    // The system's error number of the last failed step.
    int Hibakod() const { return hibakod.load(); }
    // The output's name.
    const std::string& Nev() const { return nev; }
    // True when the bytes go into the existing file itself (a device, a FIFO).
    bool Kozvetlen() const { return kozvetlen; }
    // True when the output is written directly into standard output's own
    // file (/dev/stdout, a terminal that is also the console): a console copy
    // would put everything there twice.
    bool Konzol() const { return konzol; }
    // True when the name lies in /dev or /proc, where nothing is created.
    bool Rendszerben() const { return rendszerben; }

  private:
    bool Nyit(const std::string& nev, bool kozvetlenIs);
    // Records a failed write (error number `kod`) and gives up the temporary file.
    void IrasHiba(int kod);
    // Closes the file, and removes it where it is the temporary one.
    void Elvet();
    // Counts `hossz` more bytes written into the temporary file, and past
    // every few MiB starts their way to the disk, so that the flush in
    // Lezar finds little left to write.
    void VisszairastIndit(std::size_t hossz);

    int leiro = -1;
    std::atomic<int> hibakod{0};
    std::atomic<bool> hibas{false};
#ifndef _WIN32
    pthread_t nyitoSzal{};  // the thread that opened the file
#endif
    bool kozvetlen = false;
    bool konzol = false;
    bool rendszerben = false;
    bool eldolt = false;
    bool lemezreIrasHibas = false;
    int mappaHibakod = 0;
    std::uint64_t irtBajtok = 0;         // written into the temporary file
    std::uint64_t visszairasIndult = 0;  // bytes whose way to the disk has begun
    std::string nev;
    std::string atmeneti;  // the temporary file while there is one
};

// For tests: the `nedik` write from now on fails as on a full disk (0: none).
void IrasHibatBeallit(int nedik);

#endif  // NATJOIN_RENDSZER_KIMENETI_FAJL_H_
