#include "relation/join/b_resz.h"

namespace {

// Rows are grouped in batches: the keys of a batch are hashed first and
// their slots fetched, so that the lookups that follow find them in the cache.
constexpr int KOTEG = 64;

}  // namespace

BResz::BResz(const MenetSema& sema)
    : sema(sema), kulcsOszlopok(new int[sema.Kozosek() + 1]), csoportok(0) {
    for (int k = 0; k < sema.Kozosek(); ++k) kulcsOszlopok[k] = k;
}

void BResz::Urit(const Tabla* b) {
    tabla = b;
    egesz = false;
    ertekek.Urit();
    sorok = 0;
}

void BResz::TablaSor(int sor) {
    if (std::size_t(sorok) >= sorszamok.Darab()) {
        NagyTomb<int> nagyobb(sorszamok.Darab() < 1024 ? 1024 : 2 * sorszamok.Darab());
        for (int i = 0; i < sorok; ++i) nagyobb[std::size_t(i)] = sorszamok[std::size_t(i)];
        sorszamok.Atvesz(nagyobb);
    }
    sorszamok[std::size_t(sorok++)] = sor;
}

void BResz::EgeszTabla() {
    egesz = true;
    sorok = tabla->getSorokSzama();
}

BResz::Maradok BResz::Marado(int sor) const {
    Maradok m;
    m.tabla = tabla;
    m.sor = tabla != nullptr ? BSor(sor) : 0;
    m.oszlopok = sema.MaradoB();
    m.ertekek = &ertekek;
    m.elso = tabla != nullptr ? 0
                              : std::size_t(sor) * std::size_t(sema.Kozosek() + sema.Marado()) +
                                    std::size_t(sema.Kozosek());
    return m;
}

void BResz::Csoportosit() {
    csoportok.Ujrakezd(sorok);
    const Hasito& hasito = Hasito::Futase();
    const int kozosek = sema.Kozosek();
    Kulcs koteg[KOTEG];
    // From the last row up, so that each group lists its rows in B's order.
    for (int vege = sorok; vege > 0; vege -= KOTEG) {
        const int eleje = vege > KOTEG ? vege - KOTEG : 0;
        for (int i = 0; i < vege - eleje; ++i) {
            koteg[i] = Kulcsa(eleje + i, [&](const auto& cellak, const int* kozos) {
                return KulcsAdat(cellak, kozos, kozosek, hasito);
            });
            csoportok.Elohoz(koteg[i].hasito);
        }
        for (int i = vege - eleje - 1; i >= 0; --i) {
            const int sor = eleje + i;
            csoportok.Hozzaad(sor, koteg[i].hasito, koteg[i].rovid, [&](int masik) {
                return Kulcsa(sor, [&](const auto& x, const int* kozosX) {
                    return Kulcsa(masik, [&](const auto& y, const int* kozosY) {
                        return KulcsEgyenlo(x, kozosX, y, kozosY, kozosek);
                    });
                });
            });
        }
    }
}

std::uint64_t BResz::Foglalt() const {
    // What its rows take, not the room kept from pieces before.
    const std::uint64_t sajat =
        tabla != nullptr ? 0
                         : ertekek.BeirtBajtok() + ertekek.Darab() * TablaErtekek::ErtekKoltseg(0);
    return sajat + Koltseg(std::uint64_t(sorok), 0, 0, true);
}

std::uint64_t BResz::Koltseg(std::uint64_t sorok, std::uint64_t bajtok, int cellak, bool helyben) {
    // The groups: a slot and a half of 16 bytes and the next row, 4 bytes, a row.
    const std::uint64_t csoportok = sorok * 28 + 256;
    if (helyben) return csoportok + sorok * sizeof(int);
    return csoportok + bajtok + sorok * std::uint64_t(cellak) * TablaErtekek::ErtekKoltseg(0);
}
