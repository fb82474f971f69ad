/* Put before the C library with LD_PRELOAD: the calls natjoin makes on its
 * output's temporary file ("NAME.natjoin-tmp-PID-N", not the spill files)
 * misbehave as the environment says.
 *   SHIM_RAISE_AFTER_OPEN=SIG  the creation succeeds, then raises signal SIG
 *                              (a number), and leaves a file "shim_raised"
 *   SHIM_FAIL_FCHMOD=1         fchmod fails with EPERM
 *   SHIM_FAIL_UNLINK=1         unlink of the file fails with EPERM
 * The cases that use it build it for the binary's word size. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

static int Ours(const char* name) {
    const char* mark = strstr(name, ".natjoin-tmp-");
    return mark != NULL && !(mark - name >= 5 && strncmp(mark - 5, "spill", 5) == 0);
}

static int Set(const char* variable) {
    const char* value = getenv(variable);
    return value != NULL && strcmp(value, "1") == 0;
}

/* Descriptors of the output's temporary file opened so far (fchmod sees only these). */
static int ours[64];
static int ourCount = 0;

static int Created(const char* name, int fd) {
    if (fd < 0 || !Ours(name)) return fd;
    if (ourCount < 64) ours[ourCount++] = fd;
    const char* raise_it = getenv("SHIM_RAISE_AFTER_OPEN");
    if (raise_it != NULL) {
        const int saved = errno;
        const int mark = open("shim_raised", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (mark >= 0) close(mark);
        errno = saved;
        raise(atoi(raise_it));
    }
    return fd;
}

static int Open(const char* symbol, const char* name, int flags, mode_t mode) {
    int (*real)(const char*, int, ...) = (int (*)(const char*, int, ...))dlsym(RTLD_NEXT, symbol);
    return Created(name, real(name, flags, mode));
}

int open(const char* name, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & O_CREAT) ? (mode_t)va_arg(rest, int) : 0;
    va_end(rest);
    return Open("open", name, flags, mode);
}

int open64(const char* name, int flags, ...) {
    va_list rest;
    va_start(rest, flags);
    const mode_t mode = (flags & O_CREAT) ? (mode_t)va_arg(rest, int) : 0;
    va_end(rest);
    return Open("open64", name, flags, mode);
}

int fchmod(int fd, mode_t mode) {
    int (*real)(int, mode_t) = (int (*)(int, mode_t))dlsym(RTLD_NEXT, "fchmod");
    for (int i = 0; i < ourCount; ++i) {
        if (ours[i] == fd && Set("SHIM_FAIL_FCHMOD")) {
            errno = EPERM;
            return -1;
        }
    }
    return real(fd, mode);
}

int unlink(const char* name) {
    int (*real)(const char*) = (int (*)(const char*))dlsym(RTLD_NEXT, "unlink");
    if (Ours(name) && Set("SHIM_FAIL_UNLINK")) {
        errno = EPERM;
        return -1;
    }
    return real(name);
}
