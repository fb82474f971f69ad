#include "relation/kulso_menet.h"

#include <cerrno>

#include "relation/hiba_reszletek.h"
#include "rendszer/haladas.h"

void BResz::Csoportosit() {
    if (csoportok) {
        csoportok->Ujrakezd(sorok);
    } else {
        csoportok.reset(new KulcsCsoportok(sorok));
    }
    const Hasito& hasito = Hasito::Futase();
    // From the last row up, so that each group lists its rows in B's order.
    for (int sor = sorok - 1; sor >= 0; --sor) {
        const Cellak cellak = Sor(sor);
        const Kulcs kulcs = KulcsAdat(cellak, kulcsOszlopok.get(), kozosek, hasito);
        csoportok->Hozzaad(sor, kulcs.hasito, kulcs.rovid, [&](int masik) {
            return KulcsEgyenlo(cellak, kulcsOszlopok.get(), Sor(masik), kulcsOszlopok.get(),
                                kozosek);
        });
    }
}

namespace {

// The most parts a pass is cut into: each holds a few open files.
constexpr int LEGTOBB_RESZ_BIT = 8;
// The rows of B that a part is cut to, where it is cut at all.
constexpr std::uint64_t RESZ_SOROK = std::uint64_t(1) << 17;

// A temporary file of rows (or rows held in memory), created; the run ends
// when it cannot be.
std::unique_ptr<KiirtSorok> UjSorok(int oszlopok, std::size_t puffer, bool memoriaban) {
    std::unique_ptr<KiirtSorok> sorok(new KiirtSorok(oszlopok, puffer));
    if (!sorok->Letrehoz(memoriaban)) AtmenetiHiba(sorok->Fajl().Hibakod());
    return sorok;
}

template <typename Cellak>
void Ir(KiirtSorok& sorok, const Cellak& cellak) {
    if (!sorok.Sor(cellak)) AtmenetiHiba(sorok.Fajl().Hibakod());
}

}  // namespace

KulsoMenet::KulsoMenet(const SorForras& a, const SorForras& b, const MenetSema& sema, int sorokB,
                       std::uint64_t bBecsles, std::uint64_t keret, bool egyOszlop)
    : a(a), b(b), sema(sema), keret(keret), egyOszlop(egyOszlop) {
    // B's parts each take at most half the budget, and hold at most
    // RESZ_SOROK rows, so that a part's groups stay in the cache.
    const std::uint64_t kell =
        BResz::Koltseg(std::uint64_t(sorokB), bBecsles, sema.Kozosek() + sema.Marado());
    const std::uint64_t resz = keret / 2 > 0 ? keret / 2 : 1;
    while (reszBitek < LEGTOBB_RESZ_BIT && (kell >> reszBitek) > resz) ++reszBitek;
    while (reszBitek < LEGTOBB_RESZ_BIT && (std::uint64_t(sorokB) >> reszBitek) > RESZ_SOROK) {
        ++reszBitek;
    }
    // The parts stay in memory where they fit beside B's part: B's rows and
    // A's keys once more, and about as many pairs.
    memoriaban = 2 * kell + 64 * std::uint64_t(a.Sorok()) <= resz;
}

std::size_t KulsoMenet::Puffer() const {
    // The buffers of the parts' files, all open at once, take an eighth of the budget.
    std::size_t puffer = static_cast<std::size_t>(keret / 8 / (std::uint64_t(2) << reszBitek));
    if (puffer < (std::size_t(1) << 12)) puffer = std::size_t(1) << 12;
    return puffer < AtmenetiFajl::PUFFER ? puffer : AtmenetiFajl::PUFFER;
}

bool KulsoMenet::Elokeszit() {
    const int kozosek = sema.Kozosek();
    if (reszBitek == 0) {
        egesz.reset(new BResz(kozosek, sema.Marado()));
        const bool olvasott = b.Bejar([&](int, const auto& cellak) {
            egesz->Felvesz(cellak, sema.KozosB(), sema.MaradoB());
        });
        if (!olvasott) AtmenetiHiba(EIO);
        egesz->Csoportosit();
        // Whether any pair matches: A is read up to its first row with a partner.
        bool van = false;
        const bool olvasottA = a.BejarAmig([&](int sorA, const auto& cellak) {
            if ((sorA & 0xFFFF) == 0) {
                Haladas("pairing the rows", std::uint64_t(sorA), std::uint64_t(a.Sorok()), "rows");
            }
            van = egesz->Elso(cellak, sema.KozosA()) >= 0;
            return !van;
        });
        if (!olvasottA) AtmenetiHiba(EIO);
        return van;
    }
    Reszekre();
    bool van = false;
    const int reszek = 1 << reszBitek;
    reszParok.reset(new std::unique_ptr<KiirtSorok>[reszek]);
    std::unique_ptr<int[]> kulcsOszlopok(new int[kozosek + 1]);
    std::unique_ptr<int[]> aKulcs(new int[kozosek + 1]);
    for (int k = 0; k < kozosek; ++k) {
        kulcsOszlopok[k] = k;
        aKulcs[k] = k + 1;  // after A's row number
    }
    // The parts one after the other in one room.
    BResz resz(kozosek, sema.Marado());
    for (int p = 0; p < reszek; ++p) {
        Haladas("joining the parts", std::uint64_t(p), std::uint64_t(reszek), "parts");
        // The part's B rows in memory, its A rows read against them.
        resz.Urit();
        if (!reszB[p]->Bejar(
                [&](std::int64_t, const SorCellak& rekord) { resz.Felvesz(rekord); })) {
            AtmenetiHiba(reszB[p]->Fajl().Hibakod());
        }
        reszB[p].reset();
        resz.Csoportosit();
        reszParok[p] = UjSorok(1 + sema.Marado(), Puffer(), memoriaban);
        KiirtSorok& parok = *reszParok[p];
        std::unique_ptr<std::string_view[]> cellak(new std::string_view[sema.Marado() + 2]);
        const bool olvasott = reszA[p]->Bejar([&](std::int64_t, const SorCellak& rekord) {
            int sorB = resz.Elso(rekord, aKulcs.get());
            if (sorB < 0) return;
            van = true;
            if (Eltunik(kozosek > 0 ? rekord.Cella(1) : std::string_view())) return;
            cellak[0] = rekord.Cella(0);
            for (; sorB >= 0; sorB = resz.Kovetkezo(sorB)) {
                const BResz::Cellak maradok = resz.Maradok(sorB);
                for (int k = 0; k < sema.Marado(); ++k) cellak[k + 1] = maradok.Cella(k);
                struct {
                    const std::string_view* c;
                    std::string_view Cella(int o) const { return c[o]; }
                } par{cellak.get()};
                Ir(parok, par);
            }
        });
        if (!olvasott) AtmenetiHiba(reszA[p]->Fajl().Hibakod());
        reszA[p].reset();
        if (!parok.Lezar()) AtmenetiHiba(parok.Fajl().Hibakod());
    }
    return van;
}

void KulsoMenet::Reszekre() {
    const int reszek = 1 << reszBitek;
    const int kozosek = sema.Kozosek();
    reszB.reset(new std::unique_ptr<KiirtSorok>[reszek]);
    reszA.reset(new std::unique_ptr<KiirtSorok>[reszek]);
    for (int p = 0; p < reszek; ++p) {
        reszB[p] = UjSorok(kozosek + sema.Marado(), Puffer(), memoriaban);
        reszA[p] = UjSorok(1 + kozosek, Puffer(), memoriaban);
    }
    // B: each row's key and kept cells into its part, in B's order.
    std::unique_ptr<std::string_view[]> cellak(new std::string_view[kozosek + sema.Marado() + 1]);
    struct Sor {
        const std::string_view* c;
        std::string_view Cella(int o) const { return c[o]; }
    };
    bool olvasott = b.Bejar([&](int sorB, const auto& sor) {
        if ((sorB & 0xFFFF) == 0) Haladas("cutting the right table into parts", sorB, 0, "rows");
        for (int k = 0; k < kozosek; ++k) cellak[k] = sor.Cella(sema.KozosB()[k]);
        for (int k = 0; k < sema.Marado(); ++k) cellak[kozosek + k] = sor.Cella(sema.MaradoB()[k]);
        Ir(*reszB[ReszeB(sor)], Sor{cellak.get()});
    });
    if (!olvasott) AtmenetiHiba(EIO);
    // A: each row's number and key into its part, in A's order.
    olvasott = a.Bejar([&](int sorA, const auto& sor) {
        if ((sorA & 0xFFFF) == 0) Haladas("cutting the left table into parts", sorA, 0, "rows");
        const std::int64_t szam = sorA;
        char sorszam[sizeof szam];
        std::memcpy(sorszam, &szam, sizeof szam);
        cellak[0] = std::string_view(sorszam, sizeof sorszam);
        for (int k = 0; k < kozosek; ++k) cellak[k + 1] = sor.Cella(sema.KozosA()[k]);
        Ir(*reszA[Resze(sor)], Sor{cellak.get()});
    });
    if (!olvasott) AtmenetiHiba(EIO);
    for (int p = 0; p < reszek; ++p) {
        if (!reszB[p]->Lezar()) AtmenetiHiba(reszB[p]->Fajl().Hibakod());
        if (!reszA[p]->Lezar()) AtmenetiHiba(reszA[p]->Fajl().Hibakod());
    }
}
