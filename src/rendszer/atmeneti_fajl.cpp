#include "rendszer/atmeneti_fajl.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "rendszer/leiro_io.h"
#include "rendszer/memoria.h"

#ifdef _WIN32
#include <io.h>
#include <process.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif
#ifdef __linux__
#include <sys/vfs.h>
#endif

namespace {

std::string mappa = "./";
bool mappaTmpdirbol = false;               // $TMPDIR named it
std::atomic<bool> mappaMemoriaban{false};  // its file system is held in memory
std::atomic<int> sorszam{0};
std::atomic<long long> letrehozott{0};

// What the temporary files held in memory hold at once, and whether one was
// refused a write because their part of the budget was full.
std::atomic<std::uint64_t> memoriabanTartott{0};
std::atomic<bool> memoriaReszTele{false};

// Whether the folder `hol` lies on a file system held in memory (tmpfs, ramfs).
bool MemoriabanTartott(const std::string& hol) {
#ifdef __linux__
    constexpr long TMPFS = 0x01021994;
    constexpr long RAMFS = static_cast<long>(0x858458f6);
    struct statfs adat;
    if (statfs(hol.c_str(), &adat) != 0) return false;
    const long tipus = static_cast<long>(adat.f_type);
    return tipus == TMPFS || tipus == RAMFS;
#else
    (void)hol;
    return false;
#endif
}

// Whether files can be made in the folder `hol` (it exists, and is ours to write).
bool Irhato(const std::string& hol) {
#ifdef _WIN32
    (void)hol;
    return true;
#else
    struct stat adat;
    return stat(hol.c_str(), &adat) == 0 && S_ISDIR(adat.st_mode) &&
           access(hol.c_str(), W_OK | X_OK) == 0;
#endif
}

// The folder the files go into from now on.
void MappaLesz(const std::string& hol) {
    mappa = hol;
    mappaMemoriaban = MemoriabanTartott(hol);
}

#ifndef _WIN32
// The names of temporary files being created, one per thread that may
// create them at once, for the signal handler.
constexpr int NEVHELYEK = 4;
std::atomic<const char*> keletkezoNevek[NEVHELYEK];

// Makes `nev` known to the signal handler while it lives.
class NevetBejelent {
  public:
    explicit NevetBejelent(const std::string& nev) {
        for (int i = 0; i < NEVHELYEK && hely < 0; ++i) {
            const char* ures = nullptr;
            if (keletkezoNevek[i].compare_exchange_strong(ures, nev.c_str())) hely = i;
        }
    }
    NevetBejelent(const NevetBejelent&) = delete;
    NevetBejelent& operator=(const NevetBejelent&) = delete;
    ~NevetBejelent() {
        if (hely >= 0) keletkezoNevek[hely].store(nullptr);
    }

  private:
    int hely = -1;
};
#endif

}  // namespace

void KeletkezoAtmenetiketTorol() noexcept {
#ifndef _WIN32
    for (int i = 0; i < NEVHELYEK; ++i) {
        const char* nev = keletkezoNevek[i].load();
        if (nev != nullptr) unlink(nev);
    }
#endif
}

void AtmenetiMappaBeallit(const std::string& kimenetNev) {
    memoriaReszTele = false;
    const char* tmp = std::getenv("TMPDIR");
    mappaTmpdirbol = tmp != nullptr && *tmp != '\0';
    if (mappaTmpdirbol) {
        std::string hol = tmp;
        if (hol.back() != '/') hol += '/';
        MappaLesz(hol);
        KeretetMegoszt(mappaMemoriaban);
        return;
    }
#ifdef _WIN32
    const std::size_t per = kimenetNev.find_last_of("/\\:");
#else
    const std::size_t per = kimenetNev.rfind('/');
#endif
    std::string kimenetMappa =
        per == std::string::npos ? std::string("./") : kimenetNev.substr(0, per + 1);
    if (kimenetMappa.compare(0, 5, "/dev/") == 0 || kimenetMappa.compare(0, 6, "/proc/") == 0) {
        kimenetMappa = "/tmp/";
    }
    // The first folder that takes files and keeps them on a disk; where
    // every one is held in memory, the first that takes files.
    const std::string jeloltek[] = {kimenetMappa, "/tmp/", "/var/tmp/"};
    std::string elso;
    for (const std::string& hol : jeloltek) {
        if (!Irhato(hol)) continue;
        if (!MemoriabanTartott(hol)) {
            MappaLesz(hol);
            KeretetMegoszt(false);
            return;
        }
        if (elso.empty()) elso = hol;
    }
    // The budget is shared with the files where they are held in memory.
    MappaLesz(elso.empty() ? kimenetMappa : elso);
    KeretetMegoszt(mappaMemoriaban);
}

const std::string& AtmenetiMappa() { return mappa; }

bool AtmenetiMappaTmpdirbol() { return mappaTmpdirbol; }

bool AtmenetiMappaMemoriaban() { return mappaMemoriaban; }

bool AtmenetiMemoriaTele() { return memoriaReszTele; }

long long AtmenetiFajlokSzama() { return letrehozott; }

int NyithatoAtmenetiFajlok() {
#ifdef _WIN32
    return 1 << 20;  // held in memory there
#else
    constexpr int MASRA = 32;  // the input, the output, the standard ones, a few more
    struct rlimit korlat;
    if (getrlimit(RLIMIT_NOFILE, &korlat) != 0 || korlat.rlim_cur == RLIM_INFINITY) return 1 << 20;
    const rlim_t nyithato = korlat.rlim_cur > rlim_t(MASRA) ? korlat.rlim_cur - MASRA : 0;
    return nyithato > rlim_t(1 << 20) ? 1 << 20 : static_cast<int>(nyithato);
#endif
}

AtmenetiFajl::~AtmenetiFajl() {
#ifndef _WIN32
    if (leiro >= 0) close(leiro);
#endif
    memoriabanTartott -= foglalt;
}

bool AtmenetiFajl::Letrehoz() {
#ifdef _WIN32
    // Windows keeps what does not fit in memory all the same.
    memoriaban = true;
    return true;
#else
    pufferAdat.reset(new char[pufferMeret]);
    auto letrehoz = [this](const std::string& hol) {
#ifdef O_TMPFILE
        // A file that never has a name, where the folder's file system can.
        leiro = open(hol.c_str(), O_RDWR | O_TMPFILE | O_CLOEXEC, 0600);
        if (leiro >= 0) {
            ++letrehozott;
            return true;
        }
#endif
        const std::string elotag = hol + "spill.natjoin-tmp-" + std::to_string(getpid()) + "-";
        for (int probalkozas = 0; probalkozas < 1000; ++probalkozas) {
            const std::string nev = elotag + std::to_string(sorszam++);
            // Between its creation and its removal the name is known to the
            // signal handler, which removes it if the run ends meanwhile.
            NevetBejelent bejelentes(nev);
            leiro = open(nev.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
            if (leiro >= 0) {
                // Nameless from now on: nothing is left of it whatever ends the run.
                unlink(nev.c_str());
                ++letrehozott;
                return true;
            }
            if (errno != EEXIST) break;
        }
        return false;
    };
    // A file's bytes count where the budget was shared with it, as the run
    // began (the run's share of the budget is made then).
    if (letrehoz(mappa)) {
        memoriaSzamol = mappaMemoriaban && KeretMegosztva();
        return true;
    }
    hibakod = errno;
    // The output's folder cannot take them (it is missing, or not ours to
    // write): the system's folder for temporary files can, and the run
    // reports the output's folder in its turn.
    if (!mappaTmpdirbol && mappa != "/tmp/" && letrehoz("/tmp/")) {
        hibakod = 0;
        MappaLesz("/tmp/");
        memoriaSzamol = mappaMemoriaban && KeretMegosztva();
        return true;
    }
    hibas = true;
    return false;
#endif
}

bool AtmenetiFajl::Foglal(std::size_t hossz) {
    if (!memoriaSzamol) return true;
    // Their part of the budget, taken whole or not at all.
    const std::uint64_t resz = AtmenetiMemoriaResz();
    std::uint64_t tartott = memoriabanTartott.load();
    do {
        if (hossz > resz || tartott > resz - hossz) {
            memoriaReszTele = true;
            return false;
        }
    } while (!memoriabanTartott.compare_exchange_weak(tartott, tartott + hossz));
    foglalt += hossz;
    return true;
}

bool AtmenetiFajl::Kiir(const char* adat, std::size_t hossz) {
    if (hibas) return false;
#ifdef _WIN32
    (void)adat;
    (void)hossz;
    return false;
#else
    if (!Foglal(hossz)) {
        // As a full disk would: the file system in memory holds no more of them.
        hibakod = ENOSPC;
        hibas = true;
        return false;
    }
    const int kod = MindetIr(leiro, adat, hossz, &kiirt);
    if (kod != 0) {
        hibakod = kod;
        hibas = true;
        return false;
    }
    return true;
#endif
}

bool AtmenetiFajl::Urit() {
    if (memoriaban) return true;
    // Nothing buffered: nothing written, so that readers of a complete file
    // on two threads at once may both call this.
    if (puffer == 0) return !hibas;
    const std::size_t darab = puffer;
    puffer = 0;
    return Kiir(pufferAdat.get(), darab);
}

bool AtmenetiFajl::IrNagy(const char* adat, std::size_t hossz) {
    if (!Urit()) return false;
    if (hossz >= pufferMeret) return Kiir(adat, hossz);
    std::memcpy(pufferAdat.get(), adat, hossz);
    puffer = hossz;
    return !hibas;
}

long long AtmenetiFajl::Olvas(std::uint64_t honnan, void* cel, std::size_t hossz) {
    if (memoriaban) {
        if (honnan >= tar.Hossz()) return 0;
        const std::size_t van = std::size_t(tar.Hossz() - honnan);
        const std::size_t darab = hossz < van ? hossz : van;
        std::memcpy(cel, tar.Adat() + honnan, darab);
        return static_cast<long long>(darab);
    }
#ifdef _WIN32
    (void)honnan;
    (void)cel;
    (void)hossz;
    return -1;
#else
    const long long kapott = HelyrolOlvas(leiro, cel, hossz, honnan);
    if (kapott < 0) hibakod = errno;
    return kapott;
#endif
}

AtmenetiOlvaso::AtmenetiOlvaso(AtmenetiFajl& fajl, std::uint64_t honnan, std::uint64_t vege,
                               std::size_t puffer)
    : fajl(fajl),
      honnan(honnan),
      vege(vege),
      meret(puffer),
      puffer(fajl.Memoria() != nullptr ? nullptr : new char[puffer]) {}

bool AtmenetiOlvaso::Tolt(std::size_t kell) {
    // What is left of the buffer moves to its start; the rest is read after it.
    const std::size_t maradt = meddig - poz;
    std::memmove(puffer.get(), puffer.get() + poz, maradt);
    poz = 0;
    meddig = maradt;
    while (meddig < kell && honnan < vege) {
        std::size_t darab = meret - meddig;
        if (darab > vege - honnan) darab = static_cast<std::size_t>(vege - honnan);
        const long long kapott = fajl.Olvas(honnan, puffer.get() + meddig, darab);
        if (kapott <= 0) return false;
        honnan += static_cast<std::uint64_t>(kapott);
        meddig += static_cast<std::size_t>(kapott);
    }
    return meddig >= kell;
}

const char* AtmenetiOlvaso::Helyben(std::size_t hossz) {
    if (const char* memoria = fajl.Memoria()) {
        // Held in memory: the bytes where they are.
        if (vege - honnan < hossz) return nullptr;
        const char* hol = memoria + honnan;
        honnan += hossz;
        return hol;
    }
    if (meddig - poz < hossz && !Tolt(hossz)) return nullptr;
    const char* hol = puffer.get() + poz;
    poz += hossz;
    return hol;
}

bool AtmenetiOlvaso::Olvas(void* cel, std::size_t hossz) {
    if (fajl.Memoria() != nullptr) {
        const char* hol = Helyben(hossz);
        if (hol == nullptr) return false;
        std::memcpy(cel, hol, hossz);
        return true;
    }
    char* ide = static_cast<char*>(cel);
    while (hossz > 0) {
        if (poz == meddig && !Tolt(1)) return false;
        const std::size_t darab = meddig - poz < hossz ? meddig - poz : hossz;
        std::memcpy(ide, puffer.get() + poz, darab);
        poz += darab;
        ide += darab;
        hossz -= darab;
    }
    return true;
}
