#include "rendszer/vegzetes.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>

#include "containers/lista.h"
#include "rendszer/atmeneti_nev.h"
#include "rendszer/billentyu.h"
#include "rendszer/haladas.h"
#include "rendszer/hatter_iras.h"
#include "rendszer/lathato.h"
#include "rendszer/terminal.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

bool uzenetNelkul = false;  // a filter's ending: the detail line alone

[[noreturn]] void KilepesHibaval() {
    if (!uzenetNelkul) Billentyuvaras();
    std::exit(1);
}

FutasVege telepitettVege = nullptr;
thread_local bool segedSzal = false;
const char* futasFazis = "starting";
bool konzolSorNyitva = false;         // standard output's text ends without a line end
Lista<std::string> figyelmeztetesek;  // the run's warning lines, said again at its end

// Ends standard output's open line on the terminal it shares with standard error.
void SortZar() {
    if (konzolSorNyitva && KozosTerminal()) std::cerr << '\n';
    konzolSorNyitva = false;
}

#ifdef _WIN32
const char* const BILLENTYURE_VAR =
    "natjoin: waiting for a key: type a character and press Enter (Ctrl-Z and Enter end the "
    "wait too)";
#else
const char* const BILLENTYURE_VAR =
    "natjoin: waiting for a key: type a character and press Enter (Ctrl-D ends the wait too)";
#endif

}  // namespace

void KonzolSorNyitva() { konzolSorNyitva = true; }

void HibaSor(const std::string& sor) {
    HaladastTorol();
    std::cout.flush();
    SortZar();
    std::cerr << LathatoSor(sor) << '\n';
    std::cerr.flush();
}

void Billentyuvaras() {
    std::cout.flush();
    // Somebody at a terminal would otherwise see a run that looks hung.
    if (Terminal(0) && Terminal(2)) HibaSor(BILLENTYURE_VAR);
    BillentyutOlvas(0);
    SortZar();
    std::cerr.flush();
}

FutasVege FutasVegetBeallit(FutasVege vege) {
    FutasVege elozo = telepitettVege;
    telepitettVege = vege;
    return elozo;
}

void FazistBeallit(const char* fazis) { futasFazis = fazis; }
const char* Fazis() { return futasFazis; }

std::string RendszerOka(int hibakod) { return std::strerror(hibakod); }

void SegedSzalLesz() { segedSzal = true; }

bool UzenetNelkulVegzodik(bool igen) {
    const bool elozo = uzenetNelkul;
    uzenetNelkul = igen;
    return elozo;
}

void AtmenetitEltavolit(const char* nev) {
#ifdef _WIN32
    if (_unlink(nev) == 0 || errno == ENOENT) return;
#else
    if (unlink(nev) == 0 || errno == ENOENT) return;
#endif
    const int kod = errno;
    try {
        Figyelmeztet("cannot remove the temporary file \"" + std::string(nev) + "\": " +
                     RendszerOka(kod) + "; it holds an unfinished output and may be deleted");
    } catch (const std::bad_alloc&) {
        // Called from a destructor too: the line is lost, the run goes on.
    }
}

void AtmenetiFajltElvet() {
#ifdef _WIN32
    // A file open cannot be removed there: its owner closes it first.
    if (AtmenetiFajltElveti()) return;
#endif
    const char* nev = AtmenetiNev();
    if (nev != nullptr) AtmenetitEltavolit(nev);
}

void Vegzetes(const std::string& uzenet, const std::string& reszlet) {
    if (segedSzal) throw SzalVegzetes{uzenet, reszlet};
    HatterIrastLeallit();
    AtmenetiFajltElvet();
    HaladastTorol();
    if (!uzenetNelkul) {
        std::cout << uzenet;
        KonzolSorNyitva();
    }
    HibaSor("natjoin: " + reszlet);
    if (telepitettVege != nullptr) telepitettVege();
    KilepesHibaval();
}

void Figyelmeztet(const std::string& reszlet) {
    const std::string sor = "natjoin: warning: " + reszlet;
    HibaSor(sor);
    figyelmeztetesek.Betesz(sor);
}

void FigyelmeztetesekUjra() {
    if (Terminal(2)) figyelmeztetesek.Bejar([](const std::string& sor) { HibaSor(sor); });
    FigyelmeztetesekTorlese();
}

void FigyelmeztetesekTorlese() { figyelmeztetesek.Delete(); }
