#ifndef NATJOIN_RENDSZER_SZABVANYOS_NEV_H_
#define NATJOIN_RENDSZER_SZABVANYOS_NEV_H_

// The name that stands for standard input as the input and for standard
// output as the output ("-", as Unix tools take it).
inline const char* const SZABVANYOS_NEV = "-";

#endif  // NATJOIN_RENDSZER_SZABVANYOS_NEV_H_
