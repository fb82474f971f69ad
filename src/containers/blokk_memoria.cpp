#include "containers/blokk_memoria.h"

#include <cstdint>
#include <cstring>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace {

#if defined(__linux__)
constexpr std::size_t NAGY_BLOKK = std::size_t(4) << 20;

std::size_t LapMeret() {
    static const std::size_t meret = [] {
        const long lap = sysconf(_SC_PAGESIZE);
        return lap > 0 ? std::size_t(lap) : std::size_t(4096);
    }();
    return meret;
}
#endif

}  // namespace

void* BlokkotFoglal(std::size_t bajt) {
#if defined(__linux__)
    if (bajt >= NAGY_BLOKK) {
        void* hely =
            mmap(nullptr, bajt, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (hely == MAP_FAILED) throw std::bad_alloc();
        madvise(hely, bajt, MADV_HUGEPAGE);
        return hely;
    }
#endif
    return ::operator new(bajt);
}

bool BlokkNullazott(std::size_t bajt) {
#if defined(__linux__)
    return bajt >= NAGY_BLOKK;  // fresh anonymous pages
#else
    (void)bajt;
    return false;
#endif
}

void BlokkotElenged(void* hely, std::size_t bajt) noexcept {
#if defined(__linux__)
    if (bajt >= NAGY_BLOKK) {
        munmap(hely, bajt);
        return;
    }
#endif
    (void)bajt;
    ::operator delete(hely);
}

void* BlokkotNovel(void* hely, std::size_t regi, std::size_t uj) {
#if defined(__linux__)
    if (regi >= NAGY_BLOKK) {
        // The pages move with the mapping: nothing is copied.
        void* ujHely = mremap(hely, regi, uj, MREMAP_MAYMOVE);
        if (ujHely == MAP_FAILED) throw std::bad_alloc();
        madvise(ujHely, uj, MADV_HUGEPAGE);
        return ujHely;
    }
#endif
    void* ujHely = BlokkotFoglal(uj);
    std::memcpy(ujHely, hely, regi);
    BlokkotElenged(hely, regi);
    return ujHely;
}

void* BlokkotZsugorit(void* hely, std::size_t regi, std::size_t uj) noexcept {
    if (uj == regi) return hely;
#if defined(__linux__)
    if (regi >= NAGY_BLOKK && uj >= NAGY_BLOKK) {
        // The whole pages past the new end are unmapped. (A shrinking mremap
        // would do the same, but qemu's user-mode emulator, which runs the
        // 32-bit build on hosts without 32-bit support, then also takes away
        // the first page of the mapping that follows.)
        const std::size_t lap = LapMeret();
        const std::size_t marad = (uj + lap - 1) / lap * lap;
        const std::size_t volt = (regi + lap - 1) / lap * lap;
        if (marad < volt && munmap(static_cast<char*>(hely) + marad, volt - marad) != 0) {
            return nullptr;
        }
        return hely;
    }
#endif
    void* ujHely = nullptr;
    try {
        ujHely = BlokkotFoglal(uj);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    std::memcpy(ujHely, hely, uj);
    BlokkotElenged(hely, regi);
    return ujHely;
}
