#ifndef NATJOIN_RENDSZER_HALADAS_H_
#define NATJOIN_RENDSZER_HALADAS_H_

#include <cstdint>
#include <string>

// A line on standard error that says how a long run goes: its phase, how
// much of it is done (of how much, where that is known), and how fast,
// rewritten in place about five times a second once the run has taken a
// second, never wider than the terminal, and erased before anything else is
// written to standard error (see HibaSor) and at the end. Only where
// standard error is a terminal that is not also standard output: scripts,
// tests and the console's copy never see it.

// Decides, once at the start of the run, whether the line is shown. The
// calling thread is the run's own: only its calls below count.
void HaladastKezd();

// How far `fazis` (a phase: "reading the input") has come: `kesz` of
// `osszes` `egyseg`, "bytes" or "rows" (`osszes` 0: not known). A call from
// another thread is ignored, so that work that runs on whichever thread may
// call it. Cheap enough to call often: it looks at the clock, and writes
// when the line is due.
void Haladas(const char* fazis, std::uint64_t kesz, std::uint64_t osszes, const char* egyseg);

// The bytes written so far in the phase Haladas named last, shown beside
// its count, for a phase counted in rows that writes as it goes: the line
// moves with the bytes where the rows stand still (one row with many
// partners). Ignored in a phase counted in bytes, and from another thread.
void HaladasBajtjai(std::uint64_t bajtok);

// The phases of the output: the input's copy, counted in bytes, then the
// result, counted in the rows of the table whose order it follows (the
// left-hand table of the last pass, or the one table written); and of a pass
// whose result is stored for the next one.
inline constexpr const char* MASOLAT_IRASA = "writing the input's copy";
inline constexpr const char* EREDMENY_IRASA = "writing the result";
inline constexpr const char* KOZBENSO_EREDMENY = "storing an intermediate result";

// Erases the line if it is shown (before a message, a detail, the end).
void HaladastTorol();

// The line's text (without the "\r" and the erasing after it) for phase
// `fazis` at `kesz` of `osszes` `egyseg`, `bajtok` written in it (0: none
// said), going at `sebesseg` a second (of `egyseg`, or of bytes where
// `bajtok` is given; 0: not said), at most `szelesseg` characters: where the
// whole does not fit, the rate goes first, then the bytes, then the
// "natjoin: " before the phase, then the percentage, and what still does
// not fit is cut.
std::string HaladasSzoveg(const char* fazis, std::uint64_t kesz, std::uint64_t osszes,
                          const char* egyseg, std::uint64_t bajtok, double sebesseg, int szelesseg);

#endif  // NATJOIN_RENDSZER_HALADAS_H_
