#include "rendszer/billentyu.h"

#include <cerrno>
#include <cstdio>

#ifdef _WIN32
#include <io.h>
#include <sys/stat.h>
#else
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// One byte of `leiro` into `c`: false at the end of the input or on an error.
bool EgyBajt(int leiro, char& c) {
    while (true) {
#ifdef _WIN32
        const int kapott = _read(leiro, &c, 1);
#else
        const ssize_t kapott = read(leiro, &c, 1);
#endif
        if (kapott < 0 && errno == EINTR) continue;
        return kapott == 1;
    }
}

bool Ures(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool Rendes(int leiro) {
#ifdef _WIN32
    struct _stat64 adat;
    return _fstat64(leiro, &adat) == 0 && (adat.st_mode & _S_IFMT) == _S_IFREG;
#else
    struct stat adat;
    return fstat(leiro, &adat) == 0 && S_ISREG(adat.st_mode);
#endif
}

bool Terminale(int leiro) {
#ifdef _WIN32
    return _isatty(leiro) != 0;
#else
    return isatty(leiro) == 1;
#endif
}

}  // namespace

void BillentyutOlvas(int leiro) {
    char c;
    do {
        if (!EgyBajt(leiro, c)) return;
    } while (Ures(c));
    if (Terminale(leiro)) {
#ifndef _WIN32
        // The line is there whole once a character of it is read (a
        // terminal hands over its lines at Enter); only what is there is
        // read, so that a line ended by Ctrl-D leaves nothing to wait for.
        // (A Windows console's line stays in the runtime's own buffer.)
        int varo = 0;
        while (c != '\n' && ioctl(leiro, FIONREAD, &varo) == 0 && varo > 0) {
            if (!EgyBajt(leiro, c)) return;
        }
#endif
        return;
    }
    if (Rendes(leiro)) {
#ifdef _WIN32
        _lseeki64(leiro, -1, SEEK_CUR);
#else
        lseek(leiro, -1, SEEK_CUR);
#endif
    }
}
