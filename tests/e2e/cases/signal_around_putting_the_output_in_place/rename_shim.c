/* Put before the C library with LD_PRELOAD: rename() of natjoin's temporary
 * file raises the signal named by SHIM_SIGNAL (INT, TERM or HUP) just before
 * the real rename (SHIM_WHEN=before) or just after it succeeded (after), and
 * leaves a file "shim_raised" to show that it did. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

static void Raise(void) {
    const char* name = getenv("SHIM_SIGNAL");
    int sig = SIGTERM;
    if (name != NULL && strcmp(name, "INT") == 0) sig = SIGINT;
    if (name != NULL && strcmp(name, "HUP") == 0) sig = SIGHUP;
    int fd = open("shim_raised", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) close(fd);
    raise(sig);
}

int rename(const char* from, const char* to) {
    int (*real)(const char*, const char*) =
        (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    const int ours = strstr(from, ".natjoin-tmp-") != NULL;
    const char* when = getenv("SHIM_WHEN");
    const int before = when != NULL && strcmp(when, "before") == 0;
    if (ours && before) Raise();
    const int result = real(from, to);
    if (ours && !before && result == 0) Raise();
    return result;
}
