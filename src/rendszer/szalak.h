#ifndef NATJOIN_RENDSZER_SZALAK_H_
#define NATJOIN_RENDSZER_SZALAK_H_

#include <string>

// How many threads share a run's work: NATJOIN_THREADS where it is set (see
// SzalValtozotOlvas), else the processors this process may run on: those its
// CPU affinity allows, within the CPU limit of the cgroup it runs in. The
// count never changes what a run writes, only how soon.
int SzalakSzama();

// Replaces the count (0 restores the one above); tests and the fuzzer run
// the same inputs on one thread and on several.
void SzalakSzamatBeallit(int szalak);

// Reads NATJOIN_THREADS, when it is set and not empty, as the count. False,
// with `hiba` saying why, when it is not a whole number from 1 to
// LEGTOBB_SZAL.
bool SzalValtozotOlvas(std::string& hiba);

// A count of threads as NATJOIN_THREADS gives it: digits alone, 1 to
// LEGTOBB_SZAL. False for anything else.
bool SzalSzamotOlvas(const std::string& szoveg, int& szalak);

// The most threads a run takes, whatever is asked for.
constexpr int LEGTOBB_SZAL = 1024;

#endif  // NATJOIN_RENDSZER_SZALAK_H_
