#include "relation/kulso_menet.h"

#include <atomic>
#include <cerrno>
#include <new>

#include "relation/hiba_reszletek.h"
#include "rendszer/haladas.h"
#include "rendszer/munka_lista.h"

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
// The most a pass's parts take where they are held in memory.
constexpr std::uint64_t MEMORIABAN_LEGFELJEBB = std::uint64_t(64) << 20;

// A temporary file of rows (or rows held in memory), created; the run ends
// when it cannot be.
std::unique_ptr<KiirtSorok> UjSorok(int oszlopok, std::size_t puffer, bool memoriaban) {
    std::unique_ptr<KiirtSorok> sorok(new KiirtSorok(oszlopok, puffer));
    if (!sorok->Letrehoz(memoriaban)) AtmenetiHiba(sorok->Fajl().Hibakod());
    return sorok;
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
    // Small parts stay in memory (where they fit beside B's part: B's rows
    // and A's keys once more, and about as many pairs); large ones go through
    // the system's file cache, which gives their room back as they are read.
    const std::uint64_t reszekKoltsege = 2 * kell + 64 * std::uint64_t(a.Sorok());
    memoriaban = reszekKoltsege <= resz && reszekKoltsege <= MEMORIABAN_LEGFELJEBB;
    // Each part holds three files open at once (B's rows, A's, the pairs):
    // under a low limit of open files the parts are fewer, and larger.
    while (!memoriaban && reszBitek > 0 && (3 << reszBitek) > NyithatoAtmenetiFajlok()) --reszBitek;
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
        if (!olvasott) b.OlvasasiHiba();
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
        if (!olvasottA) a.OlvasasiHiba();
        return van;
    }
    Reszekre();
    const int reszek = 1 << reszBitek;
    reszParok.reset(new std::unique_ptr<KiirtSorok>[reszek]);
    for (int p = 0; p < reszek; ++p)
        reszParok[p] = UjSorok(1 + sema.Marado(), Puffer(), memoriaban);
    // Each part is a unit of work, joined by whichever thread takes it into
    // its own pairs' file, in room of that thread's own.
    std::unique_ptr<bool[]> van(new bool[reszek]());
    std::unique_ptr<ReszHiba[]> hiba(new ReszHiba[reszek]);
    const int szalak = MunkaSzalai(std::size_t(reszek));
    std::unique_ptr<std::unique_ptr<BResz>[]> helyek(new std::unique_ptr<BResz>[szalak]);
    std::atomic<int> keszReszek{0};
    auto resz = [&](int szal, std::size_t p) {
        if (!helyek[szal]) helyek[szal].reset(new BResz(kozosek, sema.Marado()));
        hiba[p] = ReszParjai(int(p), *helyek[szal], van[p]);
        ++keszReszek;
    };
    auto haladas = [&] {
        Haladas("joining the parts", std::uint64_t(keszReszek.load()), std::uint64_t(reszek),
                "parts");
    };
    MindetElvegez(std::size_t(reszek), resz, haladas);
    // The error of the first part that failed, as one thread would meet it.
    bool vanPar = false;
    for (int p = 0; p < reszek; ++p) {
        if (hiba[p].kod != 0) AtmenetiHiba(hiba[p].kod, hiba[p].olvasas);
        vanPar = vanPar || van[p];
    }
    return vanPar;
}

KulsoMenet::ReszHiba KulsoMenet::ReszParjai(int p, BResz& resz, bool& van) {
    auto hibaja = [](KiirtSorok& sorok, bool olvasas) {
        const int kod = sorok.Fajl().Hibakod();
        return ReszHiba{kod != 0 ? kod : EIO, olvasas};
    };
    const int kozosek = sema.Kozosek();
    // The part's B rows in memory, its A rows read against them.
    resz.Urit();
    if (!reszB[p]->Bejar([&](std::int64_t, const SorCellak& rekord) { resz.Felvesz(rekord); })) {
        return hibaja(*reszB[p], true);
    }
    reszB[p].reset();
    resz.Csoportosit();
    KiirtSorok& parok = *reszParok[p];
    std::unique_ptr<int[]> aKulcs(new int[kozosek + 1]);
    for (int k = 0; k < kozosek; ++k) aKulcs[k] = k + 1;  // after A's row number
    std::unique_ptr<std::string_view[]> cellak(new std::string_view[sema.Marado() + 2]);
    struct {
        const std::string_view* c;
        std::string_view Cella(int o) const { return c[o]; }
    } par{cellak.get()};
    bool irt = true;
    const bool olvasott = reszA[p]->Bejar([&](std::int64_t, const SorCellak& rekord) {
        int sorB = resz.Elso(rekord, aKulcs.get());
        if (sorB < 0) return;
        van = true;
        if (Eltunik(kozosek > 0 ? rekord.Cella(1) : std::string_view())) return;
        cellak[0] = rekord.Cella(0);
        for (; sorB >= 0 && irt; sorB = resz.Kovetkezo(sorB)) {
            const BResz::Cellak maradok = resz.Maradok(sorB);
            for (int k = 0; k < sema.Marado(); ++k) cellak[k + 1] = maradok.Cella(k);
            irt = parok.Sor(par);
        }
    });
    if (!olvasott) return hibaja(*reszA[p], true);
    reszA[p].reset();
    if (!irt || !parok.Lezar()) return hibaja(parok, false);
    return ReszHiba{};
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
    struct Sor {
        const std::string_view* c;
        std::string_view Cella(int o) const { return c[o]; }
    };
    // B into its parts (each row's key and kept cells, in B's order) and A
    // into its parts (each row's number and key, in A's order): two units.
    bool olvasott[2] = {true, true};       // B's rows, A's rows
    bool irt[2] = {true, true};            // into B's parts, A's parts
    std::atomic<std::uint64_t> vagott{0};  // rows of both cut so far
    auto haladas = [&] {
        Haladas("cutting the tables into parts", vagott.load(),
                std::uint64_t(b.Sorok()) + std::uint64_t(a.Sorok()), "rows");
    };
    // Also from within a unit, for where the run's own thread cuts them.
    auto vagottSor = [&] {
        vagott += 0x10000;
        haladas();
    };
    auto egyik = [&](int, std::size_t egyseg) {
        const bool bOldal = egyseg == 0;
        std::unique_ptr<std::string_view[]> cellak(
            new std::string_view[kozosek + sema.Marado() + 1]);
        if (bOldal) {
            olvasott[0] = b.Bejar([&](int sorB, const auto& sor) {
                if ((sorB & 0xFFFF) == 0xFFFF) vagottSor();
                for (int k = 0; k < kozosek; ++k) cellak[k] = sor.Cella(sema.KozosB()[k]);
                for (int k = 0; k < sema.Marado(); ++k) {
                    cellak[kozosek + k] = sor.Cella(sema.MaradoB()[k]);
                }
                if (!reszB[Resze(sor, sema.KozosB())]->Sor(Sor{cellak.get()})) irt[0] = false;
            });
        } else {
            olvasott[1] = a.Bejar([&](int sorA, const auto& sor) {
                if ((sorA & 0xFFFF) == 0xFFFF) vagottSor();
                const std::int64_t szam = sorA;
                char sorszam[sizeof szam];
                std::memcpy(sorszam, &szam, sizeof szam);
                cellak[0] = std::string_view(sorszam, sizeof sorszam);
                for (int k = 0; k < kozosek; ++k) cellak[k + 1] = sor.Cella(sema.KozosA()[k]);
                if (!reszA[Resze(sor, sema.KozosA())]->Sor(Sor{cellak.get()})) irt[1] = false;
            });
        }
    };
    MindetElvegez(2, egyik, haladas);
    if (!olvasott[0]) b.OlvasasiHiba();
    if (!olvasott[1]) a.OlvasasiHiba();
    // The error of the first part whose file could not be written or completed.
    bool jo = irt[0] && irt[1];
    for (int p = 0; p < reszek; ++p) {
        for (KiirtSorok* resz : {reszB[p].get(), reszA[p].get()}) {
            if (!resz->Lezar()) jo = false;
            if (!jo && resz->Fajl().Hibakod() != 0) AtmenetiHiba(resz->Fajl().Hibakod());
        }
    }
    if (!jo) AtmenetiHiba(EIO);
}
