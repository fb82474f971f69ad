// Prints N table names chosen so that they collide in a hash index that is
// not seeded: their hashes under 64-bit FNV-1a (its bits mixed once more, as
// natjoin's name index did before its hash took a seed per run) agree in the
// low BITS bits, so an index of up to 2^BITS slots files them all in one run
// of slots. A seeded hash keeps them apart.
//
// usage: colliding_names N BITS
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr std::uint64_t Fnv1aStart() { return 1469598103934665603ULL; }

// 64-bit FNV-1a of `s`, going on from `h`.
std::uint64_t Fnv(const char* s, std::uint64_t h) {
    for (; *s != '\0'; ++s) {
        h ^= static_cast<unsigned char>(*s);
        h *= 1099511628211ULL;
    }
    return h;
}

// The mix after it.
std::uint64_t Mix(std::uint64_t h) {
    h ^= h >> 31;
    h *= 0x9E3779B97F4A7C15ULL;
    return h ^ (h >> 29);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: colliding_names N BITS\n");
        return 2;
    }
    const long n = std::atol(argv[1]);
    const int bits = std::atoi(argv[2]);
    const std::uint64_t mask = (std::uint64_t(1) << bits) - 1;
    const char* const hex = "0123456789abcdef";
    long found = 0;
    // Names "T" + a prefix + two more hex digits: the prefix is hashed once
    // for its 256 endings.
    for (std::uint64_t prefix = 1; found < n; ++prefix) {
        char head[32];
        std::snprintf(head, sizeof head, "T%llx", static_cast<unsigned long long>(prefix));
        const std::uint64_t start = Fnv(head, Fnv1aStart());
        for (int ending = 0; ending < 256 && found < n; ++ending) {
            const char tail[3] = {hex[ending >> 4], hex[ending & 15], '\0'};
            if ((Mix(Fnv(tail, start)) & mask) == 0) {
                std::printf("%s%s\n", head, tail);
                ++found;
            }
        }
    }
    return 0;
}
