#ifndef NATJOIN_RENDSZER_HALADAS_H_
#define NATJOIN_RENDSZER_HALADAS_H_

#include <cstdint>

// A line on standard error that says how a long run goes: its phase, how
// much of it is done (of how much, where that is known), and how fast,
// rewritten in place about five times a second once the run has taken about
// a second, and erased before anything else is written to standard error and
// at the end. Only where standard error is a terminal that is not also
// standard output: scripts, tests and the console's copy never see it.
// Used from the main thread alone.

// Decides, once at the start of the run, whether the line is shown.
void HaladastKezd();

// How far `fazis` (a phase: "reading the input") has come: `kesz` of
// `osszes` units (`osszes` 0: not known), `egyseg` "bytes" or "rows".
// Cheap enough to call often: it looks at the clock now and then.
void Haladas(const char* fazis, std::uint64_t kesz, std::uint64_t osszes, const char* egyseg);

// Erases the line if it is shown (before a message, a detail, the end).
void HaladastTorol();

#endif  // NATJOIN_RENDSZER_HALADAS_H_
