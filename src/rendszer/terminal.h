#ifndef NATJOIN_RENDSZER_TERMINAL_H_
#define NATJOIN_RENDSZER_TERMINAL_H_

// What the standard descriptors are connected to, as far as a person at a
// terminal is concerned.

// Whether descriptor `leiro` (0: standard input, 1: output, 2: error) is a terminal.
bool Terminal(int leiro);

// Whether standard output and standard error are one terminal: both are
// terminals, and the same device (on Windows: both are the console, of
// which a program has one).
bool KozosTerminal();

#endif  // NATJOIN_RENDSZER_TERMINAL_H_
