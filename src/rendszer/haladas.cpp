#include "rendszer/haladas.h"

#include <chrono>
#include <cstdio>

#ifndef _WIN32
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using Ora = std::chrono::steady_clock;

// The first line comes after this long, and a line at most this often.
constexpr auto ELSO_SOR = std::chrono::seconds(1);
constexpr auto SOROK_KOZOTT = std::chrono::milliseconds(200);

bool bekapcsolva = false;
bool latszik = false;
thread_local bool futasSzala = false;  // the thread that started the line
Ora::time_point kezdet;
Ora::time_point utolsoKiiras;

// The phase named last, as it stands.
const char* fazis = nullptr;
std::uint64_t kesz = 0;
std::uint64_t osszes = 0;
const char* egyseg = "";
std::uint64_t bajtok = 0;
// Where the rate is measured from: the phase's start, and its amount then.
Ora::time_point fazisKezdet;
std::uint64_t kezdoMennyiseg = 0;

bool Bajtban(const char* e) { return e[0] == 'b'; }

// `n` for the line; `mertek`: the amount whose scale it takes (a total,
// so that "0.4 M of 7.6 M" reads alike).
std::string Mennyiseg(std::uint64_t n, bool bajt, std::uint64_t mertek = 0) {
    char puffer[32];
    if (mertek < n) mertek = n;
    if (!bajt) {
        if (mertek >= 1000000) {
            std::snprintf(puffer, sizeof puffer, "%.1f M", double(n) / 1e6);
        } else {
            std::snprintf(puffer, sizeof puffer, "%llu", static_cast<unsigned long long>(n));
        }
        return puffer;
    }
    if (mertek >= (std::uint64_t(1) << 30)) {
        std::snprintf(puffer, sizeof puffer, "%.1f GiB",
                      double(n) / double(std::uint64_t(1) << 30));
    } else {
        std::snprintf(puffer, sizeof puffer, "%llu MiB", static_cast<unsigned long long>(n >> 20));
    }
    return puffer;
}

// The terminal's width on standard error, 80 where it does not say.
int Szelesseg() {
#ifndef _WIN32
    struct winsize meret;
    if (ioctl(2, TIOCGWINSZ, &meret) == 0 && meret.ws_col > 0) return meret.ws_col;
#endif
    return 80;
}

// Writes the line of the phase as it stands, where it is due.
void Kiir() {
    const Ora::time_point most = Ora::now();
    if (most - kezdet < ELSO_SOR || (latszik && most - utolsoKiiras < SOROK_KOZOTT)) return;
    utolsoKiiras = most;
    const bool bajtSzerint = bajtok > 0 || Bajtban(egyseg);
    const std::uint64_t mennyiseg = bajtok > 0 ? bajtok : kesz;
    const double mp = std::chrono::duration<double>(most - fazisKezdet).count();
    double sebesseg = 0;
    if (mp > 0.5 && mennyiseg >= kezdoMennyiseg) {
        sebesseg = double(mennyiseg - kezdoMennyiseg) / mp;
        if (sebesseg < (bajtSzerint ? double(1 << 20) : 10.0)) sebesseg = 0;
    }
    // One column is left free: a terminal that wraps at its last column
    // would otherwise leave the line behind at every update.
    const std::string sor =
        "\r" + HaladasSzoveg(fazis, kesz, osszes, egyseg, bajtok, sebesseg, Szelesseg() - 1) +
        "\033[K";
    std::fwrite(sor.data(), 1, sor.size(), stderr);
    std::fflush(stderr);
    latszik = true;
}

}  // namespace

void HaladastKezd() {
    kezdet = utolsoKiiras = Ora::now();
    futasSzala = true;
    fazis = nullptr;
    bekapcsolva = false;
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

void Haladas(const char* ujFazis, std::uint64_t ujKesz, std::uint64_t ujOsszes,
             const char* ujEgyseg) {
    if (!bekapcsolva || !futasSzala) return;
    // A new phase, or one that starts again (a phase of every pass).
    if (ujFazis != fazis || ujKesz < kesz) {
        fazis = ujFazis;
        fazisKezdet = Ora::now();
        kezdoMennyiseg = ujKesz;
        bajtok = 0;
    }
    kesz = ujKesz;
    osszes = ujOsszes;
    egyseg = ujEgyseg;
    Kiir();
}

void HaladasBajtjai(std::uint64_t ujBajtok) {
    if (!bekapcsolva || !futasSzala || fazis == nullptr || Bajtban(egyseg)) return;
    if (bajtok == 0) {
        // The rate is measured in bytes from here on.
        fazisKezdet = Ora::now();
        kezdoMennyiseg = ujBajtok;
    }
    bajtok = ujBajtok > 0 ? ujBajtok : 1;
    Kiir();
}

void HaladastTorol() {
    if (!latszik) return;
    std::fputs("\r\033[K", stderr);
    std::fflush(stderr);
    latszik = false;
}

std::string HaladasSzoveg(const char* fazis, std::uint64_t kesz, std::uint64_t osszes,
                          const char* egyseg, std::uint64_t bajtok, double sebesseg,
                          int szelesseg) {
    const bool bajt = Bajtban(egyseg);
    std::string mennyi = Mennyiseg(kesz, bajt, osszes);
    if (osszes > 0) mennyi += " of " + Mennyiseg(osszes, bajt);
    if (!bajt) mennyi += std::string(" ") + egyseg;
    std::string szazalek;
    if (osszes > 0) {
        const std::uint64_t resz = kesz < osszes ? kesz : osszes;
        szazalek = " (" + std::to_string(int(100.0 * double(resz) / double(osszes))) + "%)";
    }
    const std::string irva = bajtok > 0 ? ", " + Mennyiseg(bajtok, true) : std::string();
    std::string gyorsan;
    if (sebesseg > 0) {
        const bool bajtosan = bajt || bajtok > 0;
        gyorsan = ", " + Mennyiseg(std::uint64_t(sebesseg), bajtosan) +
                  (bajtosan ? "/s" : std::string(" ") + egyseg + "/s");
    }
    const std::string elotag = "natjoin: ";
    const std::string fej = std::string(fazis) + ": ";
    const std::size_t hely = szelesseg > 0 ? std::size_t(szelesseg) : 0;
    const std::string valtozatok[] = {
        elotag + fej + mennyi + szazalek + irva + gyorsan,
        elotag + fej + mennyi + szazalek + irva,
        elotag + fej + mennyi + szazalek,
        fej + mennyi + szazalek,
        fej + mennyi,
    };
    for (const std::string& v : valtozatok) {
        if (v.size() <= hely) return v;
    }
    return valtozatok[4].substr(0, hely);
}
