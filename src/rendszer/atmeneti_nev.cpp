#include "rendszer/atmeneti_nev.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

namespace {

// The temporary file's name for the signal handler, and the copy it points
// to, freed when the next one is published.
char* volatile atmenetiNevJelzeshez = nullptr;
char* atmenetiNevTar = nullptr;

// Who discards the temporary file at a fatal ending (AtmenetiElvetotBeallit).
void (*elvetoFv)(void*) = nullptr;
void* elvetoCel = nullptr;

// Set once the output is complete in its place; the signal handler reads it.
std::atomic<bool> kimenetHelyen{false};
static_assert(ATOMIC_BOOL_LOCK_FREE == 2, "read by a signal handler");

}  // namespace

void AtmenetiNevetKozzetesz(const std::string& nev) {
    char* regi = atmenetiNevTar;
    char* masolat = static_cast<char*>(std::malloc(nev.size() + 1));
    if (masolat != nullptr) std::memcpy(masolat, nev.c_str(), nev.size() + 1);
    atmenetiNevTar = masolat;
    atmenetiNevJelzeshez = masolat;
    std::free(regi);
}

void AtmenetiNevetVisszavon() {
    atmenetiNevJelzeshez = nullptr;
    elvetoFv = nullptr;
    elvetoCel = nullptr;
}

void AtmenetiElvetotBeallit(void (*elveto)(void*), void* cel) noexcept {
    elvetoFv = elveto;
    elvetoCel = cel;
}

bool AtmenetiFajltElveti() {
    void (*elveto)(void*) = elvetoFv;
    if (elveto == nullptr) return false;
    elveto(elvetoCel);
    return true;
}

const char* AtmenetiNev() noexcept { return atmenetiNevJelzeshez; }

void AtmenetiFajltTorol() noexcept {
    char* nev = atmenetiNevJelzeshez;
#ifdef _WIN32
    if (nev != nullptr) _unlink(nev);
#else
    if (nev != nullptr) unlink(nev);
#endif
}

void KimenetHelyen(bool helyen) noexcept { kimenetHelyen = helyen; }

bool KimenetHelyenVan() noexcept { return kimenetHelyen.load(); }
