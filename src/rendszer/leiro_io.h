#ifndef NATJOIN_RENDSZER_LEIRO_IO_H_
#define NATJOIN_RENDSZER_LEIRO_IO_H_

#include <cstddef>
#include <cstdint>

// Reads and writes on a file descriptor that go on where a signal
// interrupted them.

#ifndef _WIN32
// Up to `hossz` bytes from byte `honnan` of the file: how many, 0 at its
// end, -1 on an error (errno says which).
long long HelyrolOlvas(int leiro, void* cel, std::size_t hossz, std::uint64_t honnan);
#endif

// Writes all `hossz` bytes of `adat`: 0 when done, else the system's error
// number (ENOSPC where a write took nothing without saying why). `*irt`, if
// given, grows by every byte written, also before an error.
int MindetIr(int leiro, const char* adat, std::size_t hossz, std::uint64_t* irt = nullptr);

#endif  // NATJOIN_RENDSZER_LEIRO_IO_H_
