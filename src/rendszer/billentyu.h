#ifndef NATJOIN_RENDSZER_BILLENTYU_H_
#define NATJOIN_RENDSZER_BILLENTYU_H_

// The reading of the key wait: what it takes from standard input, and what
// it leaves there for whoever reads it next (the shell, the next command of
// a loop).

// Reads descriptor `leiro` one byte at a time, never ahead, up to the first
// byte that is not white space (space, \t, \n, \v, \f, \r are skipped, as
// by the formatted extraction of a character); returns at once at the end
// of the input or on an error. Where `leiro` is a terminal, the rest of the
// line already typed is taken with it, through its line end (so that what
// followed the character is not run by the shell). Where it is a regular
// file, the character itself is given back (the file's position is set back
// before it), so that a loop reading the same file goes on at that
// character; through a pipe it is gone.
void BillentyutOlvas(int leiro);

#endif  // NATJOIN_RENDSZER_BILLENTYU_H_
