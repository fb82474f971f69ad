/*
 * Answers file-system questions through stat, or through file handles on Windows: whether a name
 * is a folder, whether two names denote one file, opening for raw reading, and the size of a
 * regular file. Mappa runs before OlvasasraNyit opens anything, so a folder is refused before any
 * open.
 */
#include "relation/fajlok.h"

#include <sys/stat.h>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

bool Mappa(const std::string& nev) {
    struct stat adat;
    return stat(nev.c_str(), &adat) == 0 && (adat.st_mode & S_IFMT) == S_IFDIR;
}

}  // namespace

#ifdef _WIN32

bool UgyanazAFajl(const std::string& egyik, const std::string& masik) {
    auto nyit = [](const std::string& nev) {
        // Access 0 asks only for metadata, and the backup-semantics flag lets a folder be opened
        // as well.
        return CreateFileA(nev.c_str(), 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                           nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    };
    HANDLE a = nyit(egyik);
    if (a == INVALID_HANDLE_VALUE) return false;
    HANDLE b = nyit(masik);
    // The first handle is closed before the early return.
    if (b == INVALID_HANDLE_VALUE) {
        CloseHandle(a);
        return false;
    }
    BY_HANDLE_FILE_INFORMATION ia, ib;
    // Two handles are the same file when the volume serial and both halves of the file index
    // match.
    bool azonos = GetFileInformationByHandle(a, &ia) && GetFileInformationByHandle(b, &ib) &&
                  ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber &&
                  ia.nFileIndexHigh == ib.nFileIndexHigh && ia.nFileIndexLow == ib.nFileIndexLow;
    CloseHandle(a);
    CloseHandle(b);
    return azonos;
}

#else

bool UgyanazAFajl(const std::string& egyik, const std::string& masik) {
    struct stat a, b;
    if (stat(egyik.c_str(), &a) != 0 || stat(masik.c_str(), &b) != 0) return false;
    // On POSIX the device and inode pair identifies the file.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

#endif

bool OlvasasraNyit(std::ifstream& folyam, const std::string& nev) {
    if (Mappa(nev)) return false;
    folyam.open(nev, std::ios::in | std::ios::binary);
    return folyam.is_open();
}

std::size_t FajlMeret(const std::string& nev) {
    struct stat adat;
    // A folder, device or missing name gives 0, the same as an empty file.
    if (stat(nev.c_str(), &adat) != 0 || (adat.st_mode & S_IFMT) != S_IFREG) return 0;
    return static_cast<std::size_t>(adat.st_size);
}
