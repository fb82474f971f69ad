/*
 * Holds the bytes in raw memory from operator new, grows it in Hely by copying into a larger
 * block, and frees it in the destructor.
 */
#include "rendszer/bajtok.h"

#include <cstring>
#include <new>


Bajtok::~Bajtok() {
    if (adat != nullptr) ::operator delete(adat);
}

char* Bajtok::Hely(std::size_t tobb) {
    if (kapacitas - hossz >= tobb) return adat + hossz;
    if (tobb > static_cast<std::size_t>(-1) / 2 - hossz) throw std::bad_alloc();
    // Doubling keeps the copies of a growing input linear in its size.
    std::size_t uj = kapacitas * 2;
    if (uj < hossz + tobb) uj = hossz + tobb;
    // On an empty run, a first Hely(10) allocates 4096 bytes.
    if (uj < 4096) uj = 4096;
    char* hely = static_cast<char*>(::operator new(uj));
    if (hossz > 0) std::memcpy(hely, adat, hossz);
    if (adat != nullptr) ::operator delete(adat);
    adat = hely;
    kapacitas = uj;
    return adat + hossz;
}
