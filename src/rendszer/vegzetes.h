#ifndef NATJOIN_RENDSZER_VEGZETES_H_
#define NATJOIN_RENDSZER_VEGZETES_H_

#include <string>

// The one way a run ends on an error: the message goes to standard output
// with no line end, then the run ends through the installed ending. The
// program's ending performs the key wait and exits with status 1; tests and
// the fuzzer install one that throws instead.
[[noreturn]] void Vegzetes(const std::string& uzenet);

// Reads one non-blank character from standard input (returns at once at its end).
void Billentyuvaras();

// How a fatal run ends. It must not return normally (throwing is fine).
using FutasVege = void (*)();
// Installs `vege`; nullptr restores the program's own ending. Returns the previous one.
FutasVege FutasVegetBeallit(FutasVege vege);

#endif  // NATJOIN_RENDSZER_VEGZETES_H_
