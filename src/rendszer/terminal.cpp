/*
 * Says whether standard descriptors are terminals; outside Windows, standard output and error
 * count as one terminal only when fstat reports the same device and inode.
 */
#include "rendszer/terminal.h"

#ifdef _WIN32
#include <io.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

bool Terminal(int leiro) {
#ifdef _WIN32
    return _isatty(leiro) != 0;
#else
    return isatty(leiro) == 1;
#endif
}

bool KozosTerminal() {
    if (!Terminal(1) || !Terminal(2)) return false;
#ifdef _WIN32
    return true;
#else
    struct stat ki, hiba;
    return fstat(1, &ki) == 0 && fstat(2, &hiba) == 0 && ki.st_rdev == hiba.st_rdev &&
           ki.st_dev == hiba.st_dev && ki.st_ino == hiba.st_ino;
#endif
}
