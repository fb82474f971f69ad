#include "relation/kulcs_csoportok.h"

#include <cstdint>
#include <cstring>

#include "containers/szoveg_index.h"

namespace {

std::uint64_t Hasit(const std::string& kulcs) { return SzovegHasit(kulcs.data(), kulcs.size()); }

}  // namespace

KulcsCsoportok::KulcsCsoportok(int sorokSzama) {
    std::size_t meret = 16;
    while (meret < 2 * static_cast<std::size_t>(sorokSzama)) meret *= 2;
    maszk = meret - 1;
    helyek.reset(new Hely[meret]);
    for (std::size_t i = 0; i < meret; ++i) helyek[i] = {0, 0, -1};
    const std::size_t sorok = sorokSzama > 0 ? sorokSzama : 1;
    elso.reset(new int[sorok]);
    utolso.reset(new int[sorok]);
    kovetkezo.reset(new int[sorok]);
    kulcsVege.reset(new std::size_t[sorok]);
}

std::uint64_t KulcsCsoportok::Rovid(const std::string& kulcs) {
    if (kulcs.size() > 7) return kNemRovid;
    std::uint64_t rovid = std::uint64_t(kulcs.size()) << 56;
    for (std::size_t i = 0; i < kulcs.size(); ++i) {
        rovid |= std::uint64_t(static_cast<unsigned char>(kulcs[i])) << (8 * i);
    }
    return rovid;
}

std::size_t KulcsCsoportok::Keres(const std::string& kulcs, std::uint64_t hasito,
                                  std::uint64_t rovid) const {
    const std::uint32_t jel = static_cast<std::uint32_t>(hasito >> 32);
    std::size_t hely = static_cast<std::size_t>(hasito) & maszk;
    while (true) {
        const int csoport = helyek[hely].csoport;
        if (csoport < 0) return hely;
        if (rovid != kNemRovid) {
            if (helyek[hely].rovid == rovid) return hely;
        } else if (helyek[hely].jel == jel) {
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
    const std::uint64_t hasito = Hasit(kulcs);
    const std::uint64_t rovid = Rovid(kulcs);
    const std::size_t hely = Keres(kulcs, hasito, rovid);
    kovetkezo[sor] = -1;
    int csoport = helyek[hely].csoport;
    if (csoport >= 0) {
        kovetkezo[utolso[csoport]] = sor;
        utolso[csoport] = sor;
        return;
    }
    csoport = csoportokSzama++;
    helyek[hely] = {rovid, static_cast<std::uint32_t>(hasito >> 32), csoport};
    elso[csoport] = utolso[csoport] = sor;
    kulcsok += kulcs;
    kulcsVege[csoport] = kulcsok.size();
}

int KulcsCsoportok::ElsoSor(const std::string& kulcs) const {
    const int csoport = helyek[Keres(kulcs, Hasit(kulcs), Rovid(kulcs))].csoport;
    return csoport < 0 ? -1 : elso[csoport];
}
