#include "rendszer/kimeneti_fajl.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "rendszer/atmeneti_nev.h"
#include "rendszer/folyamat.h"
#include "rendszer/leiro_io.h"
#include "rendszer/szabvanyos_nev.h"
#include "rendszer/vegzetes.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

namespace {

int hibaVisszaszamlalo = 0;

#ifdef _WIN32
using Allapot = struct _stat64;
int Lekerdez(const std::string& nev, Allapot& adat) { return _stat64(nev.c_str(), &adat); }
bool Rendes(const Allapot& adat) { return (adat.st_mode & _S_IFMT) == _S_IFREG; }
bool Mappa(const Allapot& adat) { return (adat.st_mode & _S_IFMT) == _S_IFDIR; }
int Folyamat() { return _getpid(); }
int Lezaras(int leiro) { return _close(leiro); }
#else
using Allapot = struct stat;
int Lekerdez(const std::string& nev, Allapot& adat) { return stat(nev.c_str(), &adat); }
bool Rendes(const Allapot& adat) { return S_ISREG(adat.st_mode); }
bool Mappa(const Allapot& adat) { return S_ISDIR(adat.st_mode); }
int Folyamat() { return static_cast<int>(getpid()); }
int Lezaras(int leiro) { return close(leiro); }
#endif

// Creates a new file exclusively, with `jogok` before the umask.
int UjFajl(const std::string& nev, int jogok) {
#ifdef _WIN32
    (void)jogok;
    return _open(nev.c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_TEXT, _S_IREAD | _S_IWRITE);
#else
    return open(nev.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY,
                static_cast<mode_t>(jogok));
#endif
}

int MeglevotNyit(const std::string& nev) {
#ifdef _WIN32
    return _open(nev.c_str(), _O_WRONLY | _O_TEXT);
#else
    return open(nev.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
#endif
}

// The folder part of `nev` with its separator ("" for a bare name), and the rest.
void Szetvalaszt(const std::string& nev, std::string& mappa, std::string& alap) {
#ifdef _WIN32
    const std::size_t per = nev.find_last_of("/\\:");
#else
    const std::size_t per = nev.rfind('/');
#endif
    mappa = per == std::string::npos ? std::string() : nev.substr(0, per + 1);
    alap = per == std::string::npos ? nev : nev.substr(per + 1);
}

#ifndef _WIN32

// The folder `mappa` (as Szetvalaszt gives it) with every link resolved; ""
// when it cannot be resolved.
std::string ValosMappa(const std::string& mappa) {
    char* valos = realpath(mappa.empty() ? "." : mappa.c_str(), nullptr);
    if (valos == nullptr) return std::string();
    std::string eredmeny = valos;
    std::free(valos);
    return eredmeny;
}

// Whether `szoveg` is a descriptor number written plainly ("0", "12").
bool LeiroSzam(const std::string& szoveg, int& szam) {
    if (szoveg.empty() || szoveg.size() > 9) return false;
    szam = 0;
    for (const char c : szoveg) {
        if (c < '0' || c > '9') return false;
        szam = szam * 10 + (c - '0');
    }
    return true;
}

// Whether `ut` is `mappa` or lies under it.
bool Alatta(const std::string& ut, const std::string& mappa) {
    return ut.compare(0, mappa.size(), mappa) == 0 &&
           (ut.size() == mappa.size() || ut[mappa.size()] == '/');
}

// The descriptor of this process that the name made of the resolved folder
// `valos` and `alap` stands for, or -1: /dev/stdin, /dev/stdout and
// /dev/stderr, and N in this process's fd folder (/proc/self/fd/N,
// /dev/fd/N, /proc/thread-self/fd/N, which resolve to it).
int SajatLeiro(const std::string& valos, const std::string& alap) {
    if (valos == "/dev") {
        if (alap == "stdin") return 0;
        if (alap == "stdout") return 1;
        if (alap == "stderr") return 2;
        return -1;
    }
    const std::string sajat = "/proc/" + std::to_string(getpid());
    bool fdMappa = valos == sajat + "/fd";
    const std::string szalak = sajat + "/task/";
    if (!fdMappa && valos.size() > szalak.size() + 3 &&
        valos.compare(0, szalak.size(), szalak) == 0 &&
        valos.compare(valos.size() - 3, 3, "/fd") == 0) {
        int szal;
        fdMappa = LeiroSzam(valos.substr(szalak.size(), valos.size() - 3 - szalak.size()), szal);
    }
    int szam;
    return fdMappa && LeiroSzam(alap, szam) ? szam : -1;
}

// Whether the resolved folder `valos` is the system's: /dev (but /dev/shm,
// which is there for files) and /proc. Nothing is created or renamed there.
bool RendszerMappa(const std::string& valos) {
    return (Alatta(valos, "/dev") && !Alatta(valos, "/dev/shm")) || Alatta(valos, "/proc");
}

// Whether `leiro` is standard output's own file.
bool KonzolFajlja(int leiro) {
    struct stat ez, konzol;
    return fstat(leiro, &ez) == 0 && fstat(1, &konzol) == 0 && ez.st_dev == konzol.st_dev &&
           ez.st_ino == konzol.st_ino;
}

#endif

#ifndef _WIN32

// Permission bits as `ls -l` shows them: "rw-r--r--".
std::string JogSzoveg(int jogok) {
    std::string szoveg = "rwxrwxrwx";
    for (int i = 0; i < 9; ++i) {
        if ((jogok & (0400 >> i)) == 0) szoveg[i] = '-';
    }
    return szoveg;
}

// Gives the new file `leiro` of the output `kimenetNev` what the file it
// replaces had: with `tulajdonIs`, its owner and group, where the system
// allows (root gives a file to anyone, others only to a group they belong
// to), and its permission bits `jogok`. Where the group cannot be kept, the
// new group gets no more access than others had, so that nobody gains any.
// Says on standard error what cannot be kept.
void RegitMegtart(int leiro, const std::string& kimenetNev, const Allapot& regi, bool tulajdonIs,
                  int jogok) {
    Allapot uj;
    if (fstat(leiro, &uj) != 0) {
        const int kod = errno;
        Figyelmeztet("cannot tell the owner and the permission bits of the new \"" + kimenetNev +
                     "\": " + RendszerOka(kod));
        return;
    }
    bool tulajdonos = true;
    bool csoport = true;
    if (tulajdonIs && (uj.st_uid != regi.st_uid || uj.st_gid != regi.st_gid) &&
        fchown(leiro, regi.st_uid, regi.st_gid) != 0) {
        tulajdonos = uj.st_uid == regi.st_uid;
        csoport =
            uj.st_gid == regi.st_gid || fchown(leiro, static_cast<uid_t>(-1), regi.st_gid) == 0;
    }
    if (!csoport) jogok = (jogok & ~070) | (jogok & 070 & ((jogok & 07) << 3));
    if (!tulajdonos || !csoport) {
        std::string lett, volt, miert;
        if (!tulajdonos) {
            lett = "user " + std::to_string(uj.st_uid);
            volt = "user " + std::to_string(regi.st_uid);
            miert = "only root can give a file to another user";
        }
        if (!csoport) {
            const std::string es = tulajdonos ? "" : " and ";
            lett += es + "group " + std::to_string(uj.st_gid);
            volt += es + "group " + std::to_string(regi.st_gid);
            miert += (tulajdonos ? "" : "; ") +
                     std::string(
                         "a file can be given only to a group its writer belongs to, so "
                         "the group's access is cut to what others had");
        }
        Figyelmeztet("the new \"" + kimenetNev + "\" will belong to " + lett + ", not to " + volt +
                     " as the file it replaces (" + miert + ")");
    }
    const int most = static_cast<int>(uj.st_mode & 0777);
    if (most != jogok && fchmod(leiro, static_cast<mode_t>(jogok)) != 0) {
        const int kod = errno;
        Figyelmeztet("cannot give the new \"" + kimenetNev +
                     "\" the permission bits of the file it replaces (" + JogSzoveg(jogok) +
                     "): " + RendszerOka(kod) + "; it will have " + JogSzoveg(most));
    }
}

#endif

// Whether a flush that failed with `kod` failed only because the file
// system has no flush to offer (some network and user-space file systems).
bool NincsMitUriteni(int kod) {
    return kod == EINVAL || kod == ENOTSUP || kod == EOPNOTSUPP || kod == ENOSYS;
}

// Waits until what was written into `leiro` is on the disk: 0, or the
// system's error number. Where the file system offers no flush, 0.
int Lemezre(int leiro) {
#ifdef _WIN32
    if (_commit(leiro) == 0) return 0;  // FlushFileBuffers
    return NincsMitUriteni(errno) ? 0 : errno;
#else
#ifdef F_FULLFSYNC
    // fsync leaves the bytes in the drive's own cache there.
    if (fcntl(leiro, F_FULLFSYNC) == 0) return 0;
#endif
    while (fsync(leiro) != 0) {
        if (errno == EINTR) continue;
        return NincsMitUriteni(errno) ? 0 : errno;
    }
    return 0;
#endif
}

#ifndef _WIN32
// Flushes the folder `mappa` (as Szetvalaszt gives it), so that a rename in
// it is on the disk: 0, or the system's error number. A folder that cannot
// be opened for reading, or a file system that cannot flush folders, gives 0:
// there is nothing more to be done.
int MappatLemezre(const std::string& mappa) {
    const int leiro =
        open(mappa.empty() ? "." : mappa.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NOCTTY);
    if (leiro < 0) return 0;
    const int kod = Lemezre(leiro);
    Lezaras(leiro);
    return kod == EBADF ? 0 : kod;
}
#endif

}  // namespace

void IrasHibatBeallit(int nedik) { hibaVisszaszamlalo = nedik; }

KimenetiFajl::~KimenetiFajl() { Elvet(); }

bool KimenetiFajl::Megnyit(const std::string& kimenetNev) {
    eldolt = Nyit(kimenetNev, true);
    return eldolt;
}

bool KimenetiFajl::AtmenetitNyit(const std::string& kimenetNev) {
    eldolt = Nyit(kimenetNev, false);
    return eldolt;
}

bool KimenetiFajl::LeiroNevetNyit(const std::string& kimenetNev) {
#ifdef _WIN32
    (void)kimenetNev;
    return false;
#else
    std::string mappa, alap;
    Szetvalaszt(kimenetNev, mappa, alap);
    if (kimenetNev.empty() || SajatLeiro(ValosMappa(mappa), alap) < 0) return false;
    Nyit(kimenetNev, true);
    eldolt = true;
    return true;
#endif
}

bool KimenetiFajl::Nyit(const std::string& kimenetNev, bool kozvetlenIs) {
#ifndef _WIN32
    nyitoSzal = pthread_self();
#endif
    nev = kimenetNev;
    KimenetHelyen(false);
    kozvetlen = false;
    konzol = false;
    rendszerben = false;
    if (nev.empty()) {
        hibakod = ENOENT;
        return false;
    }
    if (nev == SZABVANYOS_NEV) {
        // Standard output itself, as /dev/stdout is.
        if (!kozvetlenIs) return false;
#ifdef _WIN32
        leiro = _dup(1);
        if (leiro < 0) {
            hibakod = errno;
            return false;
        }
        kozvetlen = true;
        konzol = true;
        return true;
#endif
    }
    std::string mappa, alap;
    Szetvalaszt(nev, mappa, alap);
#ifndef _WIN32
    // A name of a descriptor already open is that descriptor, whatever it
    // leads to (its own offset and flags, as when the shell redirects).
    const std::string valos = ValosMappa(mappa);
    const int sajat = nev == SZABVANYOS_NEV ? 1 : SajatLeiro(valos, alap);
    if (sajat >= 0) {
        if (!kozvetlenIs) return false;
        leiro = fcntl(sajat, F_DUPFD_CLOEXEC, 3);
        if (leiro < 0) {
            hibakod = errno;
            return false;
        }
        if ((fcntl(leiro, F_GETFL) & O_ACCMODE) == O_RDONLY) {
            Lezaras(leiro);
            leiro = -1;
            hibakod = EBADF;
            return false;
        }
        kozvetlen = true;
        konzol = KonzolFajlja(leiro);
        return true;
    }
    rendszerben = RendszerMappa(valos);
#endif
    Allapot adat;
    int jogok = 0666;
    bool regiFajl = false;    // a file is replaced: its bits are kept, 0666 too
    bool tulajdonIs = false;  // and its owner and group: the name is the file itself, no link
    if (Lekerdez(nev, adat) == 0) {
        if (Mappa(adat)) {
            hibakod = EISDIR;
            return false;
        }
        if (!Rendes(adat) || rendszerben) {
            if (!kozvetlenIs) return false;
            leiro = MeglevotNyit(nev);
            if (leiro < 0) {
                hibakod = errno;
                return false;
            }
            kozvetlen = true;
#ifndef _WIN32
            konzol = KonzolFajlja(leiro);
#endif
            return true;
        }
        jogok = static_cast<int>(adat.st_mode & 0777);
        regiFajl = true;
#ifndef _WIN32
        Allapot nevAdat;
        tulajdonIs = lstat(nev.c_str(), &nevAdat) == 0 && S_ISREG(nevAdat.st_mode);
#endif
    }
    if (rendszerben) {
        hibakod = ENOENT;
        return false;
    }
    // Room for the suffix within the usual 255-byte limit of one name.
    if (alap.size() > 200) alap.resize(200);
    const std::string elotag = mappa + alap + ".natjoin-tmp-" + std::to_string(Folyamat()) + "-";
    int letrehozasHiba = 0;
    for (int probalkozas = 0; probalkozas < 1000; ++probalkozas) {
        atmeneti = elotag + std::to_string(probalkozas);
#ifndef _WIN32
        // The file and the name the signal handler removes come into being
        // together: a signal meanwhile waits until the name is published.
        // (Published before, it could name a file of another run that the
        // creation found there.)
        MegszakitasVisszatartva visszatartva;
#endif
        // A file replaced is made for its owner alone until RegitMegtart
        // has given it its group and bits.
        leiro = UjFajl(atmeneti, regiFajl ? jogok & 0700 : jogok);
        if (leiro >= 0) {
            AtmenetiNevetKozzetesz(atmeneti);
            AtmenetiElvetotBeallit([](void* fajl) { static_cast<KimenetiFajl*>(fajl)->Elvet(); },
                                   this);
            break;
        }
        letrehozasHiba = errno;
        if (letrehozasHiba != EEXIST) break;
    }
    if (leiro < 0) {
        hibakod = letrehozasHiba;
        atmeneti.clear();
        return false;
    }
#ifndef _WIN32
    // The umask applied at creation; the replaced file's bits are kept as they were.
    if (regiFajl) RegitMegtart(leiro, nev, adat, tulajdonIs, jogok);
#else
    (void)regiFajl;  // Windows files have no such bits, nor owners
    (void)tulajdonIs;
#endif
    return true;
}

void KimenetiFajl::BinarisanIr() {
#ifdef _WIN32
    if (leiro >= 0) _setmode(leiro, _O_BINARY);
#endif
}

long long KimenetiFajl::Visszaolvas(std::uint64_t honnan, char* cel, std::size_t hossz) {
#ifdef _WIN32
    (void)honnan;
    (void)cel;
    (void)hossz;
    return -1;
#else
    if (hibas) return -1;  // the file is gone
    const long long kapott = HelyrolOlvas(leiro, cel, hossz, honnan);
    if (kapott < 0) hibakod = errno;
    return kapott;
#endif
}

bool KimenetiFajl::Ir(const char* adat, std::size_t hossz) {
    if (hibas) return false;
    if (hibaVisszaszamlalo > 0 && --hibaVisszaszamlalo == 0) {
        IrasHiba(ENOSPC);
        return false;
    }
    const int kod = MindetIr(leiro, adat, hossz);
    if (kod != 0) {
        IrasHiba(kod);
        return false;
    }
    if (!kozvetlen) VisszairastIndit(hossz);
    return true;
}

void KimenetiFajl::VisszairastIndit(std::size_t hossz) {
    irtBajtok += hossz;
#if defined(__linux__) && defined(SYNC_FILE_RANGE_WRITE)
    // The kernel writes these pages while the rest is put together, instead
    // of all at once in the flush at the end. Only a start, which does not
    // wait: whatever goes wrong on the way is told by that flush.
    constexpr std::uint64_t VISSZAIRAS_LEPES = std::uint64_t(8) << 20;
    if (irtBajtok - visszairasIndult < VISSZAIRAS_LEPES) return;
    const int indult =
        sync_file_range(leiro, static_cast<off64_t>(visszairasIndult),
                        static_cast<off64_t>(irtBajtok - visszairasIndult), SYNC_FILE_RANGE_WRITE);
    (void)indult;
    visszairasIndult = irtBajtok;
#endif
}

void KimenetiFajl::IrasHiba(int kod) {
    hibakod = kod;
    hibas = true;
    // The file can no longer be completed: the room it took on the disk is
    // given back at once, not when the run ends.
    if (kozvetlen) return;
#ifndef _WIN32
    if (!pthread_equal(pthread_self(), nyitoSzal)) {
        // A background writer: the opening thread may be reading the file
        // back, so its descriptor and name stay until that thread lets them go.
        // Where even that fails, the room comes back once the file is removed.
        const int uritve = ftruncate(leiro, 0);
        (void)uritve;
        return;
    }
#endif
    Elvet();
}

bool KimenetiFajl::Lezar() {
    if (hibas) {
        Elvet();  // where a background writer only emptied it
        return false;
    }
    if (!kozvetlen) {
        // All of it on the disk before the name points to it.
        const int kod = Lemezre(leiro);
        if (kod != 0) {
            hibakod = kod;
            lemezreIrasHibas = true;
            Elvet();
            return false;
        }
    }
    const int lezaras = Lezaras(leiro);
    leiro = -1;
    if (lezaras != 0) {
        hibakod = errno;
        Elvet();
        return false;
    }
    if (kozvetlen) {
        KimenetHelyen(true);
        return true;
    }
#ifdef _WIN32
    // Write-through: the move is on the disk when the call returns.
    const bool athelyezve = MoveFileExA(atmeneti.c_str(), nev.c_str(),
                                        MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
    if (!athelyezve) errno = EACCES;
    if (athelyezve) KimenetHelyen(true);
#else
    // The rename and the flag that says it happened go together: a signal
    // that comes meanwhile waits, and then finds either the old output with
    // the temporary file to remove, or the new output in place.
    bool athelyezve;
    int athelyezesHiba;
    {
        MegszakitasVisszatartva visszatartva;
        athelyezve = std::rename(atmeneti.c_str(), nev.c_str()) == 0;
        athelyezesHiba = errno;
        if (athelyezve) KimenetHelyen(true);
    }
    errno = athelyezesHiba;
#endif
    if (!athelyezve) {
        hibakod = errno;
        Elvet();
        return false;
    }
    AtmenetiNevetVisszavon();
    atmeneti.clear();
#ifndef _WIN32
    // The new name on the disk too. The old file is gone by now, so a
    // failure here cannot undo the run: it is only told (MappaHibakod).
    std::string mappa, alap;
    Szetvalaszt(nev, mappa, alap);
    mappaHibakod = MappatLemezre(mappa);
#endif
    return true;
}

void KimenetiFajl::Elvet() {
    if (leiro >= 0) Lezaras(leiro);
    leiro = -1;
    if (!atmeneti.empty()) {
        AtmenetitEltavolit(atmeneti.c_str());
        AtmenetiNevetVisszavon();
        atmeneti.clear();
    }
}
