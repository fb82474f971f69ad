#include "rendszer/haladas.h"

#include <chrono>
#include <cstdio>
#include <string>

#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Ora = std::chrono::steady_clock;

bool bekapcsolva = false;
bool latszik = false;
Ora::time_point kezdet;
Ora::time_point utolsoKiiras;
int hivasok = 0;
// Where the rate is measured from: the phase, its start and its amount then.
const char* sebessegFazis = nullptr;
Ora::time_point fazisKezdet;
std::uint64_t fazisKesz = 0;

std::string Mennyiseg(std::uint64_t n, bool bajt) {
    char puffer[32];
    if (!bajt) {
        if (n >= 1000000) {
            std::snprintf(puffer, sizeof puffer, "%.1f M", double(n) / 1e6);
        } else {
            std::snprintf(puffer, sizeof puffer, "%llu", static_cast<unsigned long long>(n));
        }
        return puffer;
    }
    if (n >= (std::uint64_t(1) << 30)) {
        std::snprintf(puffer, sizeof puffer, "%.1f GiB",
                      double(n) / double(std::uint64_t(1) << 30));
    } else {
        std::snprintf(puffer, sizeof puffer, "%llu MiB", static_cast<unsigned long long>(n >> 20));
    }
    return puffer;
}

}  // namespace

void HaladastKezd() {
    kezdet = utolsoKiiras = Ora::now();
#ifndef _WIN32
    if (isatty(2) != 1) return;
    // Not where standard output is the same terminal: the console's copy is there.
    struct stat ki, hiba;
    if (isatty(1) == 1 && fstat(1, &ki) == 0 && fstat(2, &hiba) == 0 &&
        ki.st_rdev == hiba.st_rdev) {
        return;
    }
    bekapcsolva = true;
#endif
}

void Haladas(const char* fazis, std::uint64_t kesz, std::uint64_t osszes, const char* egyseg) {
    if (!bekapcsolva) return;
    if (fazis != sebessegFazis) {
        sebessegFazis = fazis;
        fazisKezdet = Ora::now();
        fazisKesz = kesz;
    }
    if (++hivasok % 16 != 0) return;
    const Ora::time_point most = Ora::now();
    if (most - kezdet < std::chrono::seconds(1) ||
        most - utolsoKiiras < std::chrono::milliseconds(200)) {
        return;
    }
    utolsoKiiras = most;
    const bool bajt = egyseg[0] == 'b';
    std::string sor = "\rnatjoin: " + std::string(fazis) + ": " + Mennyiseg(kesz, bajt);
    if (!bajt) sor += std::string(" ") + egyseg;
    if (osszes > 0) {
        sor += " of " + Mennyiseg(osszes, bajt);
        char szazalek[16];
        std::snprintf(szazalek, sizeof szazalek, " (%d%%)",
                      int(100.0 * double(kesz) / double(osszes)));
        sor += szazalek;
    }
    const double mp = std::chrono::duration<double>(most - fazisKezdet).count();
    if (mp > 0.5 && double(kesz - fazisKesz) / mp >= 10) {
        sor += ", " + Mennyiseg(std::uint64_t(double(kesz - fazisKesz) / mp), bajt) +
               (bajt ? "/s" : std::string(" ") + egyseg + "/s");
    }
    sor += "\033[K";
    std::fwrite(sor.data(), 1, sor.size(), stderr);
    std::fflush(stderr);
    latszik = true;
}

void HaladastTorol() {
    if (!latszik) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    latszik = false;
}
