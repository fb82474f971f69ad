#ifndef NATJOIN_RENDSZER_VEGZETES_H_
#define NATJOIN_RENDSZER_VEGZETES_H_

#include <string>

// The one way a run ends on an error: the message goes to standard output
// with no line end, then `reszlet` (what went wrong and where, in English)
// on one line to standard error, prefixed by "natjoin: " (see HibaSor), then
// the run ends through the installed ending. The program's ending performs
// the key wait and exits with status 1; tests and the fuzzer install one
// that throws instead. A temporary output file is removed first.
[[noreturn]] void Vegzetes(const std::string& uzenet, const std::string& reszlet);

// Removes the output's temporary file `nev`; says so on standard error (a
// warning) where it cannot, and it is still there.
void AtmenetitEltavolit(const char* nev);
// The same for the temporary file published now (AtmenetiNev), if any: a
// fatal ending does so first.
void AtmenetiFajltElvet();

// With `igen`, a fatal ending from now on writes no message to standard
// output and performs no key wait: its detail line on standard error and
// status 1 are all (natjoin --csv, which behaves as a filter). The installed
// ending (FutasVegetBeallit) still ends the run. Returns the previous setting.
bool UzenetNelkulVegzodik(bool igen);

// A warning: `reszlet` on one line to standard error, prefixed by
// "natjoin: warning: " (see HibaSor). The run goes on; nothing else changes.
void Figyelmeztet(const std::string& reszlet);

// Where standard error is a terminal, says every warning of the run once
// more, in the order they came and with the same text, since the output's
// copy on the console may have scrolled them away; then forgets them. The
// end of a run that succeeded calls it, after "--lefutott--" and before the
// key wait. Elsewhere (a file, a pipe) it only forgets them.
void FigyelmeztetesekUjra();
// Forgets the warnings of an earlier run in the same process (tests, the fuzzer).
void FigyelmeztetesekTorlese();

// Writes `sor` and a line end to standard error, on a line of its own (the
// progress line, where it stands, is erased first), the bytes a terminal
// would not show written as escapes (see LathatoSor). Where standard error is the
// terminal that standard output writes to, and standard output's text ends
// without a line end (a message, "--lefutott--": see KonzolSorNyitva), a
// line end comes first on standard error, so that the line stands on its own.
void HibaSor(const std::string& sor);
// Says that standard output's text now ends without a line end.
void KonzolSorNyitva();

// What the run is doing, for the detail of a failure that has no place of
// its own (running out of memory): "loading the input", ...
void FazistBeallit(const char* fazis);
const char* Fazis();

// The system's text for an error number ("No such file or directory").
std::string RendszerOka(int hibakod);

// The key wait: reads one non-blank character from standard input (returns
// at once at its end), a byte at a time, leaving what follows it for the
// next reader (see BillentyutOlvas). Where standard input and standard
// error are terminals, a line on standard error first says what it waits
// for. It is the run's last step: on a terminal that standard output and
// error share, it leaves the last line ended (see HibaSor).
void Billentyuvaras();

// A fatal ending met on a helper thread (SegedSzalLesz): Vegzetes throws it
// there instead, and whoever waits for the thread ends the run with it on
// the run's own thread.
struct SzalVegzetes {
    std::string uzenet;
    std::string reszlet;
};
// Marks the calling thread as a helper of the run's own thread.
void SegedSzalLesz();

// How a fatal run ends. It must not return normally (throwing is fine).
using FutasVege = void (*)();
// Installs `vege`; nullptr restores the program's own ending. Returns the previous one.
FutasVege FutasVegetBeallit(FutasVege vege);

#endif  // NATJOIN_RENDSZER_VEGZETES_H_
