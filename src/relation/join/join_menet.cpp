#include "relation/join/join_menet.h"

#include <cerrno>
#include <new>

#include "rendszer/atmeneti_fajl.h"
#include "rendszer/keret.h"

namespace {

// The most parts a pass is cut into: each holds a few open files.
constexpr int LEGTOBB_RESZ_BIT = 10;
// What a part's piece of B rows may take in memory at least, whatever the
// budget: a part is joined a piece at a time, and every piece is read
// against all of the part's A rows. Under a small budget fewer threads join
// the parts at once, each holding at least this much.
constexpr std::uint64_t RESZ_LEGKISEBB = std::uint64_t(256) << 10;
// A held B of more rows than SZETSZORT_SOROK, with two or more rows to each
// of A's, that the sink reads by its cells: its rows, read in A's order, lie
// all over memory and each is a cache miss. It is joined in parts of at most
// SZETSZORT_RESZ rows instead, their cells copied side by side, so that a
// part's groups stay in the cache.
constexpr int SZETSZORT_SOROK = 1 << 20;
constexpr std::uint64_t SZETSZORT_RESZ = std::uint64_t(1) << 17;

bool Szetszort(const SorForras& a, const SorForras& b, const JoinMenet::Beallitas& beallitas) {
    return beallitas.bCellakbol && b.Tarolt() && b.Sorok() > SZETSZORT_SOROK &&
           std::uint64_t(b.Sorok()) >= 2 * std::uint64_t(a.Sorok());
}

// The smallest and the largest buffer of a temporary file of a pass.
constexpr std::size_t LEGKISEBB_PUFFER = 512;

// A temporary file of rows (or rows held in memory); nullptr, with
// `hiba` set, when it cannot be made.
std::unique_ptr<KiirtSorok> UjSorok(int oszlopok, std::size_t puffer, bool memoriaban,
                                    MenetHiba& hiba) {
    std::unique_ptr<KiirtSorok> sorok(new KiirtSorok(oszlopok, puffer));
    if (!sorok->Letrehoz(memoriaban)) {
        hiba = MenetHiba::Iras(sorok->Hibakod());
        return nullptr;
    }
    return sorok;
}

// A row made of the cells `c[0]`, `c[1]`, ...
struct Nezetek {
    const std::string_view* c;
    std::string_view Cella(int o) const { return c[o]; }
};

}  // namespace

JoinMenet::JoinMenet(const SorForras& a, const SorForras& b, const MenetSema& sema,
                     Beallitas beallitas)
    : a(a),
      b(b),
      sema(sema),
      beallitas(beallitas),
      bTarolt(b.Tarolt() && !Szetszort(a, b, beallitas)) {
    // The one cost formula: what holding B's rows as the build side takes.
    // Where that fits the pass's share, B is one part (unless it is held
    // and scattered, see Szetszort). Otherwise the parts are joined on as
    // many threads at once, each part within its share.
    const int cellak = sema.Kozosek() + sema.Marado();
    const std::uint64_t keret = beallitas.keret > 0 ? beallitas.keret : 1;
    const std::uint64_t kell =
        BResz::Koltseg(std::uint64_t(b.Sorok()), bTarolt ? 0 : b.Bajtok(), cellak, bTarolt);
    const bool szetszort = b.Tarolt() && !bTarolt;
    if (kell <= keret && !szetszort) {
        reszKeret = keret;
        return;
    }
    const int szalak = MunkaSzalai(std::size_t(1) << LEGTOBB_RESZ_BIT);
    const std::uint64_t elfer = keret / RESZ_LEGKISEBB;
    reszSzalak = elfer < std::uint64_t(szalak) ? (elfer > 0 ? int(elfer) : 1) : szalak;
    reszKeret = keret / std::uint64_t(reszSzalak);
    if (reszKeret < RESZ_LEGKISEBB) reszKeret = RESZ_LEGKISEBB;
    reszBitek = 1;
    while (reszBitek < LEGTOBB_RESZ_BIT && (kell >> reszBitek) > reszKeret) ++reszBitek;
    while (szetszort && reszBitek < LEGTOBB_RESZ_BIT &&
           (std::uint64_t(b.Sorok()) >> reszBitek) > SZETSZORT_RESZ) {
        ++reszBitek;
    }
    // Small parts stay in memory (where they fit beside B's part: B's rows
    // and A's keys once more, and about as many pairs); large ones go through
    // the system's file cache, which gives their room back as they are read.
    const std::uint64_t reszekKoltsege = 2 * kell + 64 * std::uint64_t(a.Sorok());
    memoriaban = reszekKoltsege <= Keret::ReszekMemoriaban(keret);
    // Each part holds three files open at once (B's rows, A's, the pairs):
    // under a low limit of open files the parts are fewer, and larger.
    while (!memoriaban && reszBitek > 1 && (3 << reszBitek) > NyithatoAtmenetiFajlok()) {
        --reszBitek;
    }
}

JoinMenet::~JoinMenet() = default;

std::size_t JoinMenet::Puffer(std::uint64_t darab) const {
    // The buffers of `darab` temporary files, all open at once, take their
    // share of the budget.
    const std::uint64_t puffer = Keret::Pufferek(beallitas.keret) / (darab > 0 ? darab : 1);
    if (puffer < LEGKISEBB_PUFFER) return LEGKISEBB_PUFFER;
    return puffer < AtmenetiFajl::PUFFER ? std::size_t(puffer) : AtmenetiFajl::PUFFER;
}

bool JoinMenet::BIsmetlodik() const {
    if (!egesz || !bTarolt) return false;
    const std::uint64_t csoportok = std::uint64_t(egesz->Csoportok());
    // Worth it where A's rows come, on the whole, two or more to a group of
    // B: then each B row is written that many times. Many B rows to a group
    // alone (1:n) write each B row once, and its text put together ahead
    // would only be a copy of all of B in fresh memory.
    return std::uint64_t(a.Sorok()) >= 2 * csoportok;
}

std::size_t JoinMenet::ASzakaszok() const {
    return (std::size_t(a.Sorok()) + SOR_EGYSEG - 1) / SOR_EGYSEG;
}

MenetHiba JoinMenet::Elokeszit() {
    if (reszBitek == 0) return EgyReszben();
    MenetHiba hiba = Reszekre();
    if (hiba) return hiba;
    return ReszeketParosit();
}

MenetHiba JoinMenet::EgyReszben() {
    egesz.reset(new BResz(sema));
    if (bTarolt) {
        egesz->Urit(&b.Tablaja());
        egesz->EgeszTabla();
    } else {
        egesz->Urit(nullptr);
        std::unique_ptr<std::string_view[]> cellak(
            new std::string_view[sema.Kozosek() + sema.Marado() + 1]);
        const MenetHiba hiba = b.Bejar([&](int, const auto& sor) {
            for (int k = 0; k < sema.Kozosek(); ++k) cellak[k] = sor.Cella(sema.KozosB()[k]);
            for (int k = 0; k < sema.Marado(); ++k) {
                cellak[sema.Kozosek() + k] = sor.Cella(sema.MaradoB()[k]);
            }
            egesz->Felvesz(Nezetek{cellak.get()});
            return true;
        });
        if (hiba) return hiba;
    }
    egesz->Csoportosit();
    // Whether any pair matches: A is read up to its first row with a
    // partner (where A is held, its ranges at once, each to its first).
    const BResz& resz = *egesz;
    if (!a.Tarolt()) {
        const std::uint64_t sorokA = std::uint64_t(a.Sorok());
        return a.Bejar([&](int sorA, const auto& cellak) {
            if ((sorA & 0xFFFF) == 0) {
                Haladas("pairing the rows", std::uint64_t(sorA), sorokA, "rows");
            }
            const bool van =
                resz.Elso(cellak, sema.KozosA(), resz.AKulcsa(cellak, sema.KozosA())) >= 0;
            vanPar = van;
            return !van;
        });
    }
    const Tabla& tablaA = a.Tablaja();
    const std::size_t egysegek = ASzakaszok();
    std::atomic<bool> talalt{false};
    auto munka = [&](int, std::size_t e) {
        const int tol = int(e) * SOR_EGYSEG;
        const int ig = a.Sorok() - tol < SOR_EGYSEG ? a.Sorok() : tol + SOR_EGYSEG;
        for (int sorA = tol; sorA < ig && !talalt.load(std::memory_order_relaxed); ++sorA) {
            const TablaCellak cellak{tablaA, sorA};
            if (resz.Elso(cellak, sema.KozosA(), resz.AKulcsa(cellak, sema.KozosA())) >= 0) {
                talalt = true;
            }
        }
    };
    MindetElvegez(egysegek, munka);
    vanPar = talalt.load();
    return MenetHiba{};
}

MenetHiba JoinMenet::Reszekre() {
    const int reszekSzama = 1 << reszBitek;
    const int kozosek = sema.Kozosek();
    const int cellakB = bTarolt ? 1 : kozosek + sema.Marado();
    reszek.reset(new Resz[std::size_t(reszekSzama)]);
    MenetHiba hiba;
    for (int p = 0; p < reszekSzama && !hiba; ++p) {
        // While cut, every part's B and A files are open at once.
        const std::size_t puffer = Puffer(std::uint64_t(2) * std::uint64_t(reszekSzama));
        reszek[p].b = UjSorok(cellakB, puffer, memoriaban, hiba);
        if (!hiba) reszek[p].a = UjSorok(1 + kozosek, puffer, memoriaban, hiba);
    }
    if (hiba) return hiba;
    // B into its parts (each row's number where B is held, else its key and
    // kept cells, in B's order) and A into its parts (each row's number and
    // key, in A's order): two units.
    MenetHiba hibak[2];
    std::atomic<std::uint64_t> vagott{0};  // rows of both cut so far
    auto egyik = [&](int, std::size_t egyseg) {
        std::unique_ptr<std::string_view[]> cellak(
            new std::string_view[kozosek + sema.Marado() + 1]);
        if (egyseg == 0) {
            hibak[0] = b.Bejar([&](int sorB, const auto& sor) {
                if ((sorB & 0xFFFF) == 0xFFFF) vagott += 0x10000;
                const std::int32_t szam = sorB;
                if (bTarolt) {
                    cellak[0] = std::string_view(reinterpret_cast<const char*>(&szam), sizeof szam);
                } else {
                    for (int k = 0; k < kozosek; ++k) cellak[k] = sor.Cella(sema.KozosB()[k]);
                    for (int k = 0; k < sema.Marado(); ++k) {
                        cellak[kozosek + k] = sor.Cella(sema.MaradoB()[k]);
                    }
                }
                KiirtSorok& resz = *reszek[Resze(sor, sema.KozosB())].b;
                if (resz.Sor(Nezetek{cellak.get()})) return true;
                hibak[0] = MenetHiba::Iras(resz.Hibakod());
                return false;
            });
        } else {
            hibak[1] = a.Bejar([&](int sorA, const auto& sor) {
                if ((sorA & 0xFFFF) == 0xFFFF) vagott += 0x10000;
                const std::int64_t szam = sorA;
                cellak[0] = std::string_view(reinterpret_cast<const char*>(&szam), sizeof szam);
                for (int k = 0; k < kozosek; ++k) cellak[k + 1] = sor.Cella(sema.KozosA()[k]);
                KiirtSorok& resz = *reszek[Resze(sor, sema.KozosA())].a;
                if (resz.Sor(Nezetek{cellak.get()})) return true;
                hibak[1] = MenetHiba::Iras(resz.Hibakod());
                return false;
            });
        }
    };
    auto haladas = [&] {
        Haladas("cutting the tables into parts", vagott.load(),
                std::uint64_t(b.Sorok()) + std::uint64_t(a.Sorok()), "rows");
    };
    MindetElvegez(2, egyik, haladas);
    for (const MenetHiba& h : hibak) {
        if (h) return h;
    }
    // The error of the first part whose file could not be completed.
    for (int p = 0; p < reszekSzama; ++p) {
        for (KiirtSorok* resz : {reszek[p].b.get(), reszek[p].a.get()}) {
            if (!resz->Lezar()) return MenetHiba::Iras(resz->Hibakod());
        }
    }
    return MenetHiba{};
}

MenetHiba JoinMenet::ReszeketParosit() {
    // Each part is a unit of work, joined by whichever thread takes it into
    // its own pairs' streams, in room of that thread's own.
    const int reszekSzama = 1 << reszBitek;
    std::unique_ptr<MenetHiba[]> hibak(new MenetHiba[std::size_t(reszekSzama)]);
    const int szalak = MunkaSzalai(std::size_t(reszekSzama), reszSzalak);
    std::unique_ptr<std::unique_ptr<BResz>[]> helyek(new std::unique_ptr<BResz>[szalak]);
    std::atomic<int> keszReszek{0};
    auto resz = [&](int szal, std::size_t p) {
        if (!helyek[szal]) helyek[szal].reset(new BResz(sema));
        hibak[p] = ReszParjai(int(p), *helyek[szal]);
        ++keszReszek;
    };
    auto haladas = [&] {
        Haladas("joining the parts", std::uint64_t(keszReszek.load()), std::uint64_t(reszekSzama),
                "parts");
    };
    MindetElvegez(std::size_t(reszekSzama), resz, haladas, reszSzalak);
    // The error of the first part that failed, as one thread would meet it.
    for (int p = 0; p < reszekSzama; ++p) {
        if (hibak[p]) return hibak[p];
    }
    return MenetHiba{};
}

MenetHiba JoinMenet::ReszParjai(int p, BResz& hely) {
    // The part's B rows into memory, a piece at a time: a piece is joined
    // with the part's A rows once it holds the part's share.
    Resz& resz = reszek[p];
    const Tabla* tablaB = bTarolt ? &b.Tablaja() : nullptr;
    hely.Urit(tablaB);
    if (!resz.b->Lezar()) return MenetHiba::Iras(resz.b->Hibakod());
    // Each thread joining a part reads its B rows, its A rows and writes its
    // pairs at once.
    const std::size_t puffer = Puffer(std::uint64_t(3) * std::uint64_t(reszSzalak));
    KiirtSorok::Olvaso olvaso(*resz.b, puffer);
    while (olvaso.Kovetkezo()) {
        const SorCellak rekord = olvaso.Cellak();
        if (bTarolt) {
            std::int32_t sorB;
            std::memcpy(&sorB, rekord.Cella(0).data(), sizeof sorB);
            hely.TablaSor(sorB);
        } else if (olvaso.Nagy()) {
            // A row too long for the buffer has a piece of its own, which
            // takes its bytes over instead of copying them.
            if (hely.Sorok() > 0) {
                const MenetHiba hiba = DarabParjai(p, hely);
                if (hiba) return hiba;
                hely.Urit(tablaB);
            }
            BajtTar nagy;
            olvaso.NagyAtad(nagy);
            hely.Atvesz(std::move(nagy), rekord.vegek);
        } else {
            hely.Felvesz(rekord);
        }
        if (hely.Foglalt() > reszKeret) {
            const MenetHiba hiba = DarabParjai(p, hely);
            if (hiba) return hiba;
            hely.Urit(tablaB);
        }
    }
    if (olvaso.Hibas()) return MenetHiba::Olvasas(resz.b->Hibakod());
    MenetHiba hiba = hely.Sorok() > 0 ? DarabParjai(p, hely) : MenetHiba{};
    resz.b.reset();
    resz.a.reset();
    if (!hiba && resz.parok && !resz.parok->Lezar()) hiba = MenetHiba::Iras(resz.parok->Hibakod());
    return hiba;
}

MenetHiba JoinMenet::DarabParjai(int p, BResz& hely) {
    Resz& resz = reszek[p];
    hely.Csoportosit();
    if (resz.folyamokSzama == resz.folyamHely) {
        const int ujHely = resz.folyamHely == 0 ? 1 : 2 * resz.folyamHely;
        std::unique_ptr<Folyam[]> uj(new Folyam[std::size_t(ujHely)]);
        for (int c = 0; c < resz.folyamokSzama; ++c) uj[c] = std::move(resz.folyamok[c]);
        resz.folyamok = std::move(uj);
        resz.folyamHely = ujHely;
    }
    Folyam& folyam = resz.folyamok[resz.folyamokSzama++];
    if (!resz.parok) {
        MenetHiba hiba;
        resz.parok =
            UjSorok(1 + (bTarolt ? 1 : sema.Marado()),
                    Puffer(std::uint64_t(3) * std::uint64_t(reszSzalak)), memoriaban, hiba);
        if (hiba) return hiba;
    }
    // Where each range of A's rows begins among the pairs (one range where
    // A is read row by row).
    const std::size_t szakaszok = a.Tarolt() ? ASzakaszok() : 1;
    folyam.helyek.reset(new std::uint64_t[szakaszok + 1]);
    folyam.sorszamok.reset(new std::int64_t[szakaszok + 1]);
    std::size_t kovetkezoSzakasz = 0;
    KiirtSorok& parok = *resz.parok;
    auto szakaszig = [&](std::size_t szakasz) {
        for (; kovetkezoSzakasz <= szakasz && kovetkezoSzakasz < szakaszok; ++kovetkezoSzakasz) {
            folyam.helyek[kovetkezoSzakasz] = parok.Hely();
            folyam.sorszamok[kovetkezoSzakasz] = parok.Sorok();
        }
    };
    const int kozosek = sema.Kozosek();
    std::unique_ptr<int[]> aKulcs(new int[kozosek + 1]);
    for (int k = 0; k < kozosek; ++k) aKulcs[k] = k + 1;  // after A's row number
    std::unique_ptr<std::string_view[]> cellak(new std::string_view[sema.Marado() + 2]);
    bool irt = true;
    const bool olvasott = resz.a->Bejar(
        Puffer(std::uint64_t(3) * std::uint64_t(reszSzalak)),
        [&](std::int64_t, const SorCellak& rekord) {
            if (!irt) return;
            int s = hely.Elso(rekord, aKulcs.get(), hely.AKulcsa(rekord, aKulcs.get()));
            if (s < 0) return;
            vanPar = true;
            if (Eltunik(kozosek > 0 ? rekord.Cella(1) : std::string_view())) return;
            std::int64_t sorA;
            std::memcpy(&sorA, rekord.Cella(0).data(), sizeof sorA);
            szakaszig(std::size_t(sorA / SOR_EGYSEG));
            cellak[0] = rekord.Cella(0);
            for (; s >= 0 && irt; s = hely.Kovetkezo(s)) {
                std::int32_t sorB;
                if (bTarolt) {
                    sorB = hely.BSor(s);
                    cellak[1] = std::string_view(reinterpret_cast<const char*>(&sorB), sizeof sorB);
                } else {
                    const BResz::Maradok maradok = hely.Marado(s);
                    for (int k = 0; k < sema.Marado(); ++k) cellak[k + 1] = maradok.Cella(k);
                }
                irt = parok.Sor(Nezetek{cellak.get()});
            }
        });
    if (!olvasott) return MenetHiba::Olvasas(resz.a->Hibakod());
    if (!irt || !parok.Urit()) return MenetHiba::Iras(parok.Hibakod());
    szakaszig(szakaszok);
    folyam.vege = parok.Sorok();
    return MenetHiba{};
}
