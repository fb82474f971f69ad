/*
 * Retries descriptor reads and writes that a signal interrupts (EINTR): a positioned read, and a
 * loop writing a whole buffer in pieces of at most 1 GiB.
 */
#include "rendszer/leiro_io.h"

#include <cerrno>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#ifndef _WIN32
// Reads at byte `honnan` without moving the descriptor's offset: bytes read, 0 at the end, -1 with
// errno set.
long long HelyrolOlvas(int leiro, void* cel, std::size_t hossz, std::uint64_t honnan) {
    while (true) {
        const ssize_t kapott = pread(leiro, cel, hossz, static_cast<off_t>(honnan));
        if (kapott < 0 && errno == EINTR) continue;
        return kapott;
    }
}
#endif

int MindetIr(int leiro, const char* adat, std::size_t hossz, std::uint64_t* irt) {
    while (hossz > 0) {
        // 3 GiB goes out in three calls, each count fitting _write's unsigned.
        const std::size_t darab = hossz > (std::size_t(1) << 30) ? (std::size_t(1) << 30) : hossz;
#ifdef _WIN32
        const int kesz = _write(leiro, adat, static_cast<unsigned>(darab));
#else
        const ssize_t kesz = write(leiro, adat, darab);
#endif
        if (kesz < 0 && errno == EINTR) continue;
        // A write of 0 bytes counts as a full disk, so the loop cannot spin.
        if (kesz <= 0) return kesz < 0 ? errno : ENOSPC;
        adat += kesz;
        hossz -= static_cast<std::size_t>(kesz);
        // `irt` keeps counting the bytes written before a later failure.
        if (irt != nullptr) *irt += static_cast<std::uint64_t>(kesz);
    }
    return 0;
}
