/* Put before the C library with LD_PRELOAD: records in the file SHIM_LOG
 * every flush to the disk (fsync, fdatasync), every start of a write-back
 * (sync_file_range) and every rename, in the order they happen, one line
 * each: "fsync NAME", "sync_file_range NAME", "rename FROM TO". A name is
 * given relative to the current folder ("." for the folder itself), with the
 * process number and counter of a temporary output file replaced by "*".
 *
 * SHIM_FAIL=file or SHIM_FAIL=folder makes the flush of a regular file or of
 * a folder fail with SHIM_ERRNO (EIO, EINVAL; EIO when unset) instead, and
 * records "fsync NAME failed". */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <errno.h>
#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

/* `path` relative to the current folder, the temporary file's number hidden. */
static void Shown(const char* path, char* out, size_t size) {
    char here[PATH_MAX];
    const char* rest = path;
    if (getcwd(here, sizeof here) != NULL && path[0] == '/') {
        const size_t n = strlen(here);
        if (strcmp(path, here) == 0) {
            rest = ".";
        } else if (strncmp(path, here, n) == 0 && path[n] == '/') {
            rest = path + n + 1;
        }
    }
    snprintf(out, size, "%s", rest);
    char* tmp = strstr(out, ".natjoin-tmp-");
    if (tmp != NULL) strcpy(tmp + strlen(".natjoin-tmp-"), "*");
}

/* The name of what descriptor `fd` has open, as Shown gives it. */
static void NameOf(int fd, char* out, size_t size) {
    char link[64], path[PATH_MAX];
    snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, path, sizeof path - 1);
    if (n < 0) {
        snprintf(out, size, "fd %d", fd);
        return;
    }
    path[n] = '\0';
    Shown(path, out, size);
}

static void Record(const char* line) {
    const char* log = getenv("SHIM_LOG");
    if (log == NULL) return;
    const int fd = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return;
    const ssize_t written = write(fd, line, strlen(line));
    (void)written;
    close(fd);
}

/* Records the flush of `fd`; returns -1 (errno set) where it is to fail. */
static int Flush(const char* call, int fd) {
    char name[PATH_MAX], line[PATH_MAX + 64];
    NameOf(fd, name, sizeof name);
    struct stat st;
    const char* fail = getenv("SHIM_FAIL");
    int failing = 0;
    if (fail != NULL && fstat(fd, &st) == 0) {
        failing = (strcmp(fail, "file") == 0 && S_ISREG(st.st_mode)) ||
                  (strcmp(fail, "folder") == 0 && S_ISDIR(st.st_mode));
    }
    snprintf(line, sizeof line, "%s %s%s\n", call, name, failing ? " failed" : "");
    Record(line);
    if (!failing) return 0;
    const char* code = getenv("SHIM_ERRNO");
    errno = code != NULL && strcmp(code, "EINVAL") == 0 ? EINVAL : EIO;
    return -1;
}

int fsync(int fd) {
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fsync");
    return Flush("fsync", fd) != 0 ? -1 : real(fd);
}

int fdatasync(int fd) {
    int (*real)(int) = (int (*)(int))dlsym(RTLD_NEXT, "fdatasync");
    return Flush("fdatasync", fd) != 0 ? -1 : real(fd);
}

int sync_file_range(int fd, off64_t offset, off64_t nbytes, unsigned int flags) {
    int (*real)(int, off64_t, off64_t, unsigned int) =
        (int (*)(int, off64_t, off64_t, unsigned int))dlsym(RTLD_NEXT, "sync_file_range");
    char name[PATH_MAX], line[PATH_MAX + 64];
    NameOf(fd, name, sizeof name);
    snprintf(line, sizeof line, "sync_file_range %s\n", name);
    Record(line);
    return real(fd, offset, nbytes, flags);
}

int rename(const char* from, const char* to) {
    int (*real)(const char*, const char*) =
        (int (*)(const char*, const char*))dlsym(RTLD_NEXT, "rename");
    char a[PATH_MAX], b[PATH_MAX], line[2 * PATH_MAX + 16];
    Shown(from, a, sizeof a);
    Shown(to, b, sizeof b);
    snprintf(line, sizeof line, "rename %s %s\n", a, b);
    Record(line);
    return real(from, to);
}
