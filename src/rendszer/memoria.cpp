/*
 * Works out the memory budget of a run: the size set through NATJOIN_MEMORY or
 * MemoriaKeretetBeallit, else half the machine's physical memory, then cut to half the lowest
 * memory cgroup limit, half the address-space limit and SIZE_MAX / 2. Two pieces of state are
 * shared by every call: the set size (0: none) and whether the budget is split with temporary
 * files held in memory. The cgroup limit and the machine's size are read once, on first use, and
 * kept, while the address-space limit is read on every call. KeretVagva repeats the cut on the set
 * size alone to tell which limit took effect.
 */
#include "rendszer/memoria.h"

#include <atomic>
#include <cstdlib>
#include <fstream>

#include "rendszer/cgroup.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace {

// 0 stands for no size set, so TeljesMemoriaKeret falls back to the machine's budget; a zero from
// the variable is refused for that reason.
std::uint64_t beallitottKeret = 0;
std::atomic<bool> keretMegosztva{false};

constexpr std::uint64_t NINCS_KORLAT = ~std::uint64_t(0);

// A limit read from a cgroup file: a number of bytes, or "max" (none).
std::uint64_t KorlatotOlvas(const std::string& fajl) {
    std::ifstream be(fajl);
    std::string szoveg;
    // A file that cannot be opened or holds nothing reads as no limit, so a cgroup without such a
    // file never cuts the budget.
    if (!(be >> szoveg) || szoveg == "max") return NINCS_KORLAT;
    std::uint64_t bajt = 0;
    for (char c : szoveg) {
        // Any other character, such as a sign or a unit, makes the whole file count as no limit.
        if (c < '0' || c > '9') return NINCS_KORLAT;
        bajt = bajt * 10 + std::uint64_t(c - '0');
        if (bajt > (std::uint64_t(1) << 62)) return NINCS_KORLAT;  // "no limit" in cgroup v1
    }
    return bajt;
}

// The lowest memory limit of the cgroups the process runs in (its own and
// those above it), cgroup v1 or v2; NINCS_KORLAT where there is none.
std::uint64_t CsoportKorlat() {
    std::uint64_t korlat = NINCS_KORLAT;
    CsoportokonAt("memory", [&](const std::string& mappa, bool v2) {
        const std::uint64_t itt =
            KorlatotOlvas(mappa + (v2 ? "/memory.max" : "/memory.limit_in_bytes"));
        if (itt < korlat) korlat = itt;
    });
    return korlat;
}

std::uint64_t CsoportKorlatja() {
    // Read on the first call and kept for the rest of the run.
    static const std::uint64_t korlat = CsoportKorlat();
    return korlat;
}

std::uint64_t GepKerete() {
    std::uint64_t fizikai = 0;
#ifdef _WIN32
    MEMORYSTATUSEX allapot;
    allapot.dwLength = sizeof allapot;
    if (GlobalMemoryStatusEx(&allapot)) fizikai = allapot.ullTotalPhys;
#else
    long lapok = sysconf(_SC_PHYS_PAGES);
    long lapMeret = sysconf(_SC_PAGE_SIZE);
    if (lapok > 0 && lapMeret > 0) fizikai = static_cast<std::uint64_t>(lapok) * lapMeret;
#endif
    // Where the size cannot be read, 4 GiB is assumed, giving a 2 GiB budget; a machine with 16
    // GiB gets 8 GiB.
    if (fizikai == 0) fizikai = std::uint64_t(1) << 32;
    return fizikai / 2;
}

// The process's address-space limit (ulimit -v); NINCS_KORLAT where there is none.
std::uint64_t CimterKorlat() {
#ifndef _WIN32
    struct rlimit korlat;
    if (getrlimit(RLIMIT_AS, &korlat) == 0 && korlat.rlim_cur != RLIM_INFINITY) {
        return korlat.rlim_cur;
    }
#endif
    return NINCS_KORLAT;
}

// `keret` within half of each limit of the process; `vagas` (where given)
// learns the limit that cut it, if one did.
std::uint64_t KorlatokKozt(std::uint64_t keret, KeretVagas* vagas) {
    const std::uint64_t csoport = CsoportKorlatja();
    const std::uint64_t cimter = CimterKorlat();
    std::uint64_t korlat = csoport;
    const char* mi = "the memory cgroup's limit";
    // On a tie the cgroup stays the one named.
    if (cimter < korlat) {
        korlat = cimter;
        mi = "the address-space limit (ulimit -v)";
    }
    // Example: a set 8 GiB under a 4 GiB cgroup limit and no ulimit gives korlat 4 GiB, a budget
    // of 2 GiB, and the cgroup as the limit that cut it.
    if (korlat != NINCS_KORLAT && korlat / 2 < keret) {
        keret = korlat / 2;
        if (vagas != nullptr) {
            vagas->korlat = korlat;
            vagas->mi = mi;
        }
    }
    // This last cut leaves `vagas` untouched, so KeretVagva never reports it.
    const std::uint64_t tarthato = SIZE_MAX / 2;  // what the address space holds
    return keret < tarthato ? keret : tarthato;
}

}  // namespace

void MemoriaKeretetBeallit(std::uint64_t bajt) { beallitottKeret = bajt; }

std::uint64_t TeljesMemoriaKeret() {
    static const std::uint64_t gepKerete = GepKerete();
    return KorlatokKozt(beallitottKeret != 0 ? beallitottKeret : gepKerete, nullptr);
}

std::uint64_t MemoriaKeret() {
    const std::uint64_t keret = TeljesMemoriaKeret();
    // The run's half is the larger one when the budget is odd: 7 bytes give 4 here and 3 to
    // AtmenetiMemoriaResz, together the whole.
    return keretMegosztva ? keret - keret / 2 : keret;
}

void KeretetMegoszt(bool megosztva) { keretMegosztva = megosztva; }

bool KeretMegosztva() { return keretMegosztva; }

std::uint64_t AtmenetiMemoriaResz() { return keretMegosztva ? TeljesMemoriaKeret() / 2 : 0; }

bool KeretVagva(KeretVagas& vagas) {
    // Without a set size the budget is the default one, and nothing was asked for that a limit
    // could cut.
    if (beallitottKeret == 0) return false;
    // Reset so that `mi` stays null unless this call's cut sets it.
    vagas = KeretVagas();
    KorlatokKozt(beallitottKeret, &vagas);
    if (vagas.mi == nullptr) return false;
    vagas.kert = beallitottKeret;
    return true;
}

bool MeretetOlvas(const std::string& szoveg, std::uint64_t& bajt) {
    std::size_t p = 0;
    const std::size_t n = szoveg.size();
    // The number: digits, with a fraction where a unit follows.
    long double szam = 0;
    bool vanSzamjegy = false;
    while (p < n && szoveg[p] >= '0' && szoveg[p] <= '9') {
        szam = szam * 10 + (szoveg[p++] - '0');
        vanSzamjegy = true;
    }
    long double tort = 0;
    if (p < n && szoveg[p] == '.') {
        long double hely = 0.1L;
        for (++p; p < n && szoveg[p] >= '0' && szoveg[p] <= '9'; ++p, hely /= 10) {
            tort += (szoveg[p] - '0') * hely;
            vanSzamjegy = true;
        }
    }
    // A fraction alone is taken (".5G"), but a text with no digit at all, such as "G" or "-1", is
    // not.
    if (!vanSzamjegy) return false;
    long double szorzo = 1;
    const std::string egyseg = szoveg.substr(p);
    if (!egyseg.empty() && egyseg != "B" && egyseg != "b") {
        const std::string egysegek = "KMGT";
        // The unit's first letter is made uppercase, so "k" and "K" both find index 0; in "kib"
        // the "ib" left over is checked below.
        const char betu = static_cast<char>(egyseg[0] >= 'a' ? egyseg[0] - 'a' + 'A' : egyseg[0]);
        const std::size_t hanyadik = egysegek.find(betu);
        const std::string utana = egyseg.substr(1);
        if (hanyadik == std::string::npos ||
            !(utana.empty() || utana == "B" || utana == "b" || utana == "iB" || utana == "ib")) {
            return false;
        }
        // Index plus one powers of 1024: K gives 1024, G gives 1024 cubed. Example: "1.5G" is (1 +
        // 0.5) times 1073741824, that is 1610612736 bytes.
        for (std::size_t i = 0; i <= hanyadik; ++i) szorzo *= 1024;
    }
    if (szorzo == 1 && tort != 0) return false;  // a fraction of a byte
    const long double ertek = (szam + tort) * szorzo;
    // Values this large are refused so that the cast below stays within uint64_t's range.
    if (ertek >= 18446744073709551615.0L) return false;
    bajt = static_cast<std::uint64_t>(ertek);
    return true;
}

bool MemoriaValtozotOlvas(std::string& hiba) {
    const char* ertek = std::getenv("NATJOIN_MEMORY");
    // Unset or empty is no error and leaves the budget as it was.
    if (ertek == nullptr || *ertek == '\0') return true;
    std::uint64_t bajt = 0;
    if (!MeretetOlvas(ertek, bajt) || bajt == 0) {
        hiba = "NATJOIN_MEMORY=\"" + std::string(ertek) +
               "\" is not a size of memory: give it in bytes, or with K, M, G or T after the "
               "number (for example 512M or 4G)";
        return false;
    }
    beallitottKeret = bajt;
    return true;
}
