#include "relation/kulcs_csoportok.h"

#include <cstdint>
#include <cstring>

namespace {

std::size_t Hasit(const std::string& szoveg) {
    std::uint64_t h = 1469598103934665603ULL;
    for (unsigned char c : szoveg) {
        h ^= c;
        h *= 1099511628211ULL;
    }
    return static_cast<std::size_t>(h ^ (h >> 29));
}

}  // namespace

KulcsCsoportok::KulcsCsoportok(int sorokSzama) {
    std::size_t meret = 16;
    while (meret < 2 * static_cast<std::size_t>(sorokSzama)) meret *= 2;
    maszk = meret - 1;
    helyek.reset(new int[meret]);
    for (std::size_t i = 0; i < meret; ++i) helyek[i] = -1;
    const std::size_t sorok = sorokSzama > 0 ? sorokSzama : 1;
    hasitok.reset(new std::size_t[sorok]);
    elso.reset(new int[sorok]);
    utolso.reset(new int[sorok]);
    kovetkezo.reset(new int[sorok]);
    kulcsVege.reset(new std::size_t[sorok]);
}

std::size_t KulcsCsoportok::Hely(const std::string& kulcs, std::size_t hasito) const {
    std::size_t hely = hasito & maszk;
    while (true) {
        int csoport = helyek[hely];
        if (csoport < 0) return hely;
        if (hasitok[csoport] == hasito) {
            std::size_t kezdet = csoport == 0 ? 0 : kulcsVege[csoport - 1];
            std::size_t hossz = kulcsVege[csoport] - kezdet;
            if (hossz == kulcs.size() &&
                std::memcmp(kulcsok.data() + kezdet, kulcs.data(), hossz) == 0) {
                return hely;
            }
        }
        hely = (hely + 1) & maszk;
    }
}

void KulcsCsoportok::Hozzaad(int sor, const std::string& kulcs) {
    std::size_t hasito = Hasit(kulcs);
    std::size_t hely = Hely(kulcs, hasito);
    kovetkezo[sor] = -1;
    int csoport = helyek[hely];
    if (csoport >= 0) {
        kovetkezo[utolso[csoport]] = sor;
        utolso[csoport] = sor;
        return;
    }
    csoport = csoportokSzama++;
    helyek[hely] = csoport;
    hasitok[csoport] = hasito;
    elso[csoport] = utolso[csoport] = sor;
    kulcsok += kulcs;
    kulcsVege[csoport] = kulcsok.size();
}

int KulcsCsoportok::ElsoSor(const std::string& kulcs) const {
    int csoport = helyek[Hely(kulcs, Hasit(kulcs))];
    return csoport < 0 ? -1 : elso[csoport];
}
