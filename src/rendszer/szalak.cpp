/*
 * Decides how many threads share the work: a count set through NATJOIN_THREADS or
 * SzalakSzamatBeallit, else the machine's, worked out once on first use. The machine's count
 * starts from the online processors, is lowered to the Linux affinity mask and to the CPU quota of
 * the process's cgroups, then held between 1 and LEGTOBB_SZAL.
 */
#include "rendszer/szalak.h"

#include <cstdlib>
#include <fstream>

#include "rendszer/cgroup.h"

#ifndef _WIN32
#include <unistd.h>
#endif
#if defined(__linux__)
#include <sched.h>
#endif

namespace {

int beallitott = 0;  // NATJOIN_THREADS or a test's count; 0: the machine's

// The CPU limit of the cgroups the process runs in, rounded up to whole
// processors; 0 where there is none: cgroup v2's cpu.max ("QUOTA PERIOD" or
// "max PERIOD"), v1's cpu.cfs_quota_us and cpu.cfs_period_us, the lowest of
// the process's own cgroup and those above it.
#ifndef _WIN32
int CsoportProcesszorai() {
    int legkisebb = 0;
    auto hanyad = [](long long kvota, long long idoszak) {
        if (kvota <= 0 || idoszak <= 0) return 0;
        // Rounded up: a quota of 150000 over a period of 100000 gives 2 processors; a quota of 0
        // or below gives 0, no limit.
        const long long egesz = (kvota + idoszak - 1) / idoszak;
        return egesz > LEGTOBB_SZAL ? LEGTOBB_SZAL : static_cast<int>(egesz);
    };
    CsoportokonAt("cpu", [&](const std::string& mappa, bool v2) {
        int itt = 0;
        if (v2) {
            std::ifstream f(mappa + "/cpu.max");
            std::string kvota;
            long long idoszak = 0;
            if (f >> kvota >> idoszak && kvota != "max") {
                itt = hanyad(std::atoll(kvota.c_str()), idoszak);
            }
        } else {
            std::ifstream k(mappa + "/cpu.cfs_quota_us");
            std::ifstream i(mappa + "/cpu.cfs_period_us");
            long long kvota = 0, idoszak = 0;
            if (k >> kvota && i >> idoszak) itt = hanyad(kvota, idoszak);
        }
        // Cgroups without a quota (0) are passed over; of the rest, the lowest count is kept.
        if (itt > 0 && (legkisebb == 0 || itt < legkisebb)) legkisebb = itt;
    });
    return legkisebb;
}
#endif

int GepSzalai() {
#ifdef _WIN32
    // Everything runs on one thread there.
    return 1;
#else
    long szalak = sysconf(_SC_NPROCESSORS_ONLN);
#if defined(__linux__)
    cpu_set_t engedett;
    if (sched_getaffinity(0, sizeof engedett, &engedett) == 0) {
        const int darab = CPU_COUNT(&engedett);
        if (darab > 0 && darab < szalak) szalak = darab;
    }
#endif
    const int csoport = CsoportProcesszorai();
    if (csoport > 0 && csoport < szalak) szalak = csoport;
    // sysconf gives -1 on failure, so at least one thread is always used.
    if (szalak < 1) szalak = 1;
    return szalak > LEGTOBB_SZAL ? LEGTOBB_SZAL : static_cast<int>(szalak);
#endif
}

}  // namespace

int SzalakSzama() {
    // Worked out once; a count set later takes precedence without clearing it, and setting 0
    // brings it back.
    static const int gepSzalai = GepSzalai();
    return beallitott != 0 ? beallitott : gepSzalai;
}

void SzalakSzamatBeallit(int szalak) { beallitott = szalak; }

bool SzalSzamotOlvas(const std::string& szoveg, int& szalak) {
    // At most four digits, so the sum cannot overflow an int; leading zeros are taken ("01" is 1).
    if (szoveg.empty() || szoveg.size() > 4) return false;
    int szam = 0;
    for (const char c : szoveg) {
        if (c < '0' || c > '9') return false;
        szam = szam * 10 + (c - '0');
    }
    if (szam < 1 || szam > LEGTOBB_SZAL) return false;
    szalak = szam;
    return true;
}

bool SzalValtozotOlvas(std::string& hiba) {
    const char* ertek = std::getenv("NATJOIN_THREADS");
    if (ertek == nullptr || *ertek == '\0') return true;
    int szalak = 0;
    if (!SzalSzamotOlvas(ertek, szalak)) {
        hiba = "NATJOIN_THREADS=\"" + std::string(ertek) +
               "\" is not a count of threads: give a whole number from 1 to " +
               std::to_string(LEGTOBB_SZAL) + " (for example 1 or 4)";
        return false;
    }
    beallitott = szalak;
    return true;
}
