/*
 * Opens the input once as a descriptor and records its device and file number (on Windows, its
 * volume serial and file index) so that an output name can be compared with it. The input is then
 * read in 64 KiB pieces through Darab or Olvas. Each piece also goes through szovegMod, which
 * hands its output to Masol for the BemenetBajtjai copy. At the end, the filter is told the input
 * ended, and the descriptor is closed unless NyitvaTart was called; a regular file kept open can
 * be read again at any offset through Ujraolvas.
 */
#include "rendszer/bemeneti_fajl.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/haladas.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/leiro_io.h"

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32

// The 64-bit file index is built from its high and low halves; this gives false when the handle's
// information cannot be had.
bool HandleAzonosito(HANDLE h, FajlAzonosito& cel) {
    BY_HANDLE_FILE_INFORMATION adat;
    if (!GetFileInformationByHandle(h, &adat)) return false;
    cel.eszkoz = adat.dwVolumeSerialNumber;
    cel.sorszam = (static_cast<unsigned long long>(adat.nFileIndexHigh) << 32) | adat.nFileIndexLow;
    return true;
}

int RendszerOlvas(int leiro, char* cel, std::size_t darab) {
    // Caps one request at 2^30 bytes, so it fits _read's unsigned count and its int result; a
    // caller simply sees a short count.
    const unsigned legfeljebb = darab > (1u << 30) ? (1u << 30) : static_cast<unsigned>(darab);
    return _read(leiro, cel, legfeljebb);
}

#else

long RendszerOlvas(int leiro, char* cel, std::size_t darab) {
    const std::size_t legfeljebb = darab > (std::size_t(1) << 30) ? (std::size_t(1) << 30) : darab;
    return static_cast<long>(read(leiro, cel, legfeljebb));
}

#endif

}  // namespace

BemenetiFajl::~BemenetiFajl() { Lezar(); }

void BemenetiFajl::Lezar() {
    // Called both by the destructor and at the end of the input; leiro of -1 marks the descriptor
    // as already closed.
    if (leiro < 0) return;
#ifdef _WIN32
    _close(leiro);
#else
    close(leiro);
#endif
    leiro = -1;
}

bool BemenetiFajl::Megnyit(const std::string& fajlnev) {
    nev = fajlnev;
#ifdef _WIN32
    if (nev == SZABVANYOS_NEV) {
        // Duplicating standard input means closing leiro leaves descriptor 0 open; binary mode
        // lets CR bytes reach szovegMod unchanged.
        leiro = _dup(0);
        if (leiro >= 0) _setmode(leiro, _O_BINARY);
    } else {
        leiro = _open(nev.c_str(), _O_RDONLY | _O_BINARY);
    }
    if (leiro < 0) {
        hibakod = errno;
        return false;
    }
    struct _stat64 adat;
    // A failed _fstat64 is reported as EISDIR as well.
    if (_fstat64(leiro, &adat) != 0 || (adat.st_mode & _S_IFMT) == _S_IFDIR) {
        hibakod = EISDIR;
        return false;
    }
    HandleAzonosito(reinterpret_cast<HANDLE>(_get_osfhandle(leiro)), azonosito);
    rendes = (adat.st_mode & _S_IFMT) == _S_IFREG;
#else
    // The duplicate takes the lowest free descriptor from 3 up, so it never lands on 0, 1 or 2,
    // and it is closed across exec. O_NOCTTY keeps a terminal from becoming the controlling
    // terminal.
    leiro = nev == SZABVANYOS_NEV ? fcntl(0, F_DUPFD_CLOEXEC, 3)
                                  : open(nev.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (leiro < 0) {
        hibakod = errno;
        return false;
    }
    struct stat adat;
    // leiro stays open on these failures; the destructor's Lezar closes it.
    if (fstat(leiro, &adat) != 0) {
        hibakod = errno;
        return false;
    }
    if (S_ISDIR(adat.st_mode)) {
        hibakod = EISDIR;
        return false;
    }
    azonosito.eszkoz = static_cast<unsigned long long>(adat.st_dev);
    azonosito.sorszam = static_cast<unsigned long long>(adat.st_ino);
    rendes = S_ISREG(adat.st_mode);
#endif
    return true;
}

long long BemenetiFajl::Ujraolvas(std::uint64_t honnan, char* cel, std::size_t hossz) const {
    if (leiro < 0) return -1;
#ifdef _WIN32
    // One thread reads on Windows: the file's own place may move.
    if (_lseeki64(leiro, static_cast<long long>(honnan), SEEK_SET) < 0) return -1;
    // This moves the descriptor's shared position even though the method is const.
    return RendszerOlvas(leiro, cel, hossz);
#else
    return HelyrolOlvas(leiro, cel, hossz, honnan);
#endif
}

Azonossag BemenetiFajl::KimenetHozMer(const std::string& kimenetNev) const {
    FajlAzonosito masik;
    const bool szabvanyos = kimenetNev == SZABVANYOS_NEV;  // standard output
#ifdef _WIN32
    if (szabvanyos) {
        if (!HandleAzonosito(reinterpret_cast<HANDLE>(_get_osfhandle(1)), masik)) {
            return Azonossag::KULONBOZO;  // a console or a pipe: nothing to write over
        }
        return masik.eszkoz == azonosito.eszkoz && masik.sorszam == azonosito.sorszam
                   ? Azonossag::AZONOS
                   : Azonossag::KULONBOZO;
    }
    // Access 0 with every share mode only looks the file up, neither blocking others nor being
    // blocked; FILE_FLAG_BACKUP_SEMANTICS lets a folder open too.
    HANDLE h =
        CreateFileA(kimenetNev.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                    nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) return Azonossag::KULONBOZO;
    const bool megvan = HandleAzonosito(h, masik);
    CloseHandle(h);
    // The file opened but could not be identified.
    if (!megvan) return Azonossag::NEM_TUDNI;
#else
    struct stat adat;
    if ((szabvanyos ? fstat(1, &adat) : stat(kimenetNev.c_str(), &adat)) != 0) {
        // EOVERFLOW: the file is there but too big to describe; anything else
        // means there is no file by that name that could be written over.
        return errno == EOVERFLOW ? Azonossag::NEM_TUDNI : Azonossag::KULONBOZO;
    }
    masik.eszkoz = static_cast<unsigned long long>(adat.st_dev);
    masik.sorszam = static_cast<unsigned long long>(adat.st_ino);
#endif
    // If the output name is a hard link to the input, it has the same st_dev and st_ino and gives
    // AZONOS.
    return masik.eszkoz == azonosito.eszkoz && masik.sorszam == azonosito.sorszam
               ? Azonossag::AZONOS
               : Azonossag::KULONBOZO;
}

namespace {

constexpr std::size_t DARAB_MERET = std::size_t(1) << 16;

// The size of the regular file open on `leiro`, 0 for anything else.
unsigned long long RendesMeret(int leiro) {
#ifdef _WIN32
    struct _stat64 adat;
    const bool rendes = _fstat64(leiro, &adat) == 0 && (adat.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat adat;
    const bool rendes = fstat(leiro, &adat) == 0 && S_ISREG(adat.st_mode);
#endif
    return rendes ? static_cast<unsigned long long>(adat.st_size) : 0;
}

}  // namespace

bool BemenetiFajl::Darab(void* forras, const char** eleje, std::size_t* hossz) {
    BemenetiFajl& fajl = *static_cast<BemenetiFajl*>(forras);
    if (fajl.leiro < 0) return false;
    if (!fajl.puffer) fajl.puffer.reset(new char[DARAB_MERET]);
    // On a false result, Olvas has already told szovegMod of the end and closed the file, unless
    // NyitvaTart was called.
    if (!fajl.Olvas(fajl.puffer.get(), DARAB_MERET, hossz)) return false;
    *eleje = fajl.puffer.get();
    // Olvas has set meret by now, so meret - 1 is the regular file's size, or 0 for a pipe.
    Haladas("reading the input", fajl.olvasott, fajl.meret - 1, "bytes");
    return true;
}

bool BemenetiFajl::Olvas(char* cel, std::size_t meret, std::size_t* hossz) {
    if (leiro < 0) return false;
    while (true) {
        auto kapott = RendszerOlvas(leiro, cel, meret);
        // A read interrupted by a signal is retried rather than taken as the end.
        if (kapott < 0 && errno == EINTR) continue;
        if (kapott <= 0) {
            if (kapott < 0) {
                hibakod = errno;
                olvasasiHiba = true;
            }
            // At the end or on an error, szovegMod is told the input ended, through the same
            // Masolo.
            szovegMod.Vege(Masolo());
            if (!nyitvaTart) Lezar();
            return false;
        }
        *hossz = static_cast<std::size_t>(kapott);
        olvasott += *hossz;
        // The size is taken once, at the first piece, and stored plus one so that 0 means not yet
        // known; a 1000-byte file gives 1001, and a pipe gives 1.
        if (this->meret == 0) this->meret = RendesMeret(leiro) + 1;
        szovegMod.Darab(cel, *hossz, Masolo());
        return true;
    }
}

void BemenetiFajl::Masol(const char* adat, std::size_t hossz) {
    // masolat becomes nullptr after a failed copy, so later pieces are no longer copied.
    if (masolat == nullptr || hossz == 0) return;
    if (masolat->Hozzaad(adat, hossz)) return;
    // A set Masolat means the copy went into the output's file; otherwise it was the run's own
    // file that failed.
    const bool kimenetHibas = masolat->Masolat() != nullptr;
    masolat = nullptr;
    if (!kimenetHibas) return;  // the run's own file: the loader ends the run
    masolatHibas = true;
    const unsigned long long meret = RendesMeret(leiro);
    // If a regular file of 5000 bytes fails at 3000 read, ismertVeg is 5000; for a pipe it is
    // 3000, so any further byte makes IsmertVegenTul true.
    ismertVeg = meret > olvasott ? meret : olvasott;
}
