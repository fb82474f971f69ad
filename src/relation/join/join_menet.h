#ifndef NATJOIN_RELATION_JOIN_JOIN_MENET_H_
#define NATJOIN_RELATION_JOIN_JOIN_MENET_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "relation/join/b_resz.h"
#include "relation/join/menet_hiba.h"
#include "relation/join/menet_sema.h"
#include "relation/join/sor_forras.h"
#include "rendszer/haladas.h"
#include "rendszer/munka_lista.h"
#include "rendszer/sorrend.h"
#include "table/cellak.h"
#include "table/kiirt_sorok.h"

// One join pass of A with B: every row of A paired with every row of B that
// agrees with it on the common attributes, given in A's order, each A row's
// partners in B's order, as the pass's pair matrix, filtered, lists them.
//
// Where B's groups fit in the pass's share of the budget, B is one part: its
// rows grouped in place where B is held in memory, else copied in as they
// are read; A's rows then look their partners up and hand the pairs on at
// once. Otherwise both tables are cut by their keys' hashes into parts
// (temporary files, or memory where the parts are small), each part joined
// on its own into its pairs, in A's order, and the pairs merged back as A is
// read again. A part whose B rows pass their share is joined a piece of B at
// a time, so that memory stays within the budget whatever the keys.
//
// The work is units on one list, taken by the run's threads (MindetElvegez):
// cutting B and cutting A, the parts, and ranges of A's rows where A is held
// in memory; pairs are handed on in A's order whichever thread made them
// (Sorrend). One thread and eight give the same rows.
class JoinMenet {
  public:
    struct Beallitas {
        std::uint64_t keret = 0;  // what the pass may take in memory
        // A one-column result row whose cell is empty vanishes, as it does
        // from the table text it would be written to (SorEltunik).
        bool eltuno = true;
        // The sink reads B's kept cells, never B's row numbers (the writer's
        // sinks): a held B may then be cut into parts as one not held is.
        bool bCellakbol = false;
    };

    // REQUIRES: the sources and the schema outlive the pass.
    JoinMenet(const SorForras& a, const SorForras& b, const MenetSema& sema, Beallitas beallitas);
    JoinMenet(const JoinMenet&) = delete;
    JoinMenet& operator=(const JoinMenet&) = delete;
    ~JoinMenet();

    // Does what comes before the first row can be given: groups B, or cuts
    // the tables into parts and joins each; finds whether any pair matches
    // (VanPar; a pair whose row vanishes counts).
    MenetHiba Elokeszit();
    bool VanPar() const { return vanPar.load(); }
    // How many parts the pass was cut into (1: none).
    int Reszek() const { return 1 << reszBitek; }
    // B as one part, where the pass was not cut (else nullptr).
    const BResz* EgyResz() const { return egesz.get(); }
    // True when B is one part held in place whose rows pair several times
    // each, as far as the groups tell without counting the pairs.
    bool BIsmetlodik() const;

    // Hands every result row to `nyelo`, in order (see IroNyelo for what a
    // sink offers), telling the progress line `fazis` how far A has come.
    // REQUIRES: Elokeszit succeeded.
    template <typename Nyelo>
    MenetHiba Futtat(Nyelo& nyelo, const char* fazis);

  private:
    // A's rows that one unit gives (where A is held), and the batch whose
    // keys are hashed and fetched before they are looked up.
    static constexpr int SOR_EGYSEG = 1 << 16;
    static constexpr int KOTEG = 64;

    // The pairs of one part with one piece of its B rows, in A's order, a
    // run of its part's pairs' file: their records `elso` to `vege` - 1, and
    // for every range of SOR_EGYSEG rows of A where its first pair begins
    // (byte and record).
    struct Folyam {
        std::int64_t vege = 0;
        std::unique_ptr<std::uint64_t[]> helyek;
        std::unique_ptr<std::int64_t[]> sorszamok;
    };
    // One part: its B rows and A rows while they are cut and joined, then
    // its pairs (A's row number, then B's row number where B is held, else
    // B's kept cells), one stream after the other, one per piece of B.
    struct Resz {
        std::unique_ptr<KiirtSorok> b;
        std::unique_ptr<KiirtSorok> a;
        std::unique_ptr<KiirtSorok> parok;
        std::unique_ptr<Folyam[]> folyamok;
        int folyamokSzama = 0;
        int folyamHely = 0;
    };

    template <typename Cellak>
    int Resze(const Cellak& cellak, const int* kozos) const;
    bool Eltunik(std::string_view elsoCella) const {
        return beallitas.eltuno && SorEltunik(sema.EgyOszlop(), elsoCella);
    }
    // The ranges of A that the units give, and the range of row `sor`.
    std::size_t ASzakaszok() const;
    MenetHiba EgyReszben();
    MenetHiba Reszekre();
    MenetHiba ReszeketParosit();
    // Joins part `p` in `hely` (a thread's own room).
    MenetHiba ReszParjai(int p, BResz& hely);
    // Joins what `hely` holds of part `p` with the part's A rows, into a
    // new stream of pairs.
    MenetHiba DarabParjai(int p, BResz& hely);
    // The buffer of each of `darab` temporary files open at once.
    std::size_t Puffer(std::uint64_t darab) const;

    template <typename Nyelo>
    MenetHiba EgeszbolAd(Nyelo& nyelo, const char* fazis);
    template <typename Nyelo>
    MenetHiba ParokbolAd(Nyelo& nyelo, const char* fazis);

    const SorForras& a;
    const SorForras& b;
    const MenetSema& sema;
    const Beallitas beallitas;
    const bool bTarolt;            // B's rows are held: parts name them by number
    int reszBitek = 0;             // the parts: 2 to this power
    bool memoriaban = false;       // the parts' rows are held in memory, not in files
    std::uint64_t reszKeret = 0;   // what one part's B rows may take
    int reszSzalak = 1;            // the threads that join parts at once
    std::unique_ptr<BResz> egesz;  // B as one part
    std::unique_ptr<Resz[]> reszek;
    std::atomic<bool> vanPar{false};
    std::atomic<std::uint64_t> adottSorok{0};  // A's rows given so far
};

// ---- Implementation details follow ----

// A unit's rows on their way to a sink: gathered in the unit's own piece and
// handed on in the units' order (whoever has its turn writes).
template <typename Nyelo>
class JoinKiado {
  public:
    // Unit `egyseg`, run on thread `szal`, whose room the piece reuses.
    JoinKiado(Nyelo& nyelo, Sorrend& sorrend, std::size_t egyseg, int szal)
        : nyelo(nyelo), darab(nyelo, szal), sorrend(sorrend), egyseg(egyseg) {}
    JoinKiado(const JoinKiado&) = delete;
    JoinKiado& operator=(const JoinKiado&) = delete;

    template <typename ACellak, typename BCellak>
    void Sor(int sorA, const ACellak& cellakA, const BCellak& cellakB, int sorB) {
        if constexpr (Nyelo::KOZVETLEN) {
            if (nyelo.Nagy(darab, sorA, cellakA, cellakB, sorB)) {
                // A row too long to gather: once the piece before it is
                // handed on, it goes out at once, from where its cells lie.
                Atad();
                if (leallt) return;
                hiba = nyelo.Kozvetlen(darab, sorA, cellakA, cellakB, sorB);
                if (hiba) {
                    leallt = true;
                    sorrend.Megallit();
                }
                return;
            }
        }
        nyelo.Sor(darab, sorA, cellakA, cellakB, sorB);
        // A full piece is handed on where it is the unit's turn; before that
        // the unit gathers on (up to what the sink lets it gather), so that
        // the units after the one whose turn it is go on working meanwhile.
        const std::size_t meret = nyelo.Meret(darab);
        if (meret < kovetkezoNezes) return;
        if (sorra || meret >= nyelo.Gyujtes() || sorrend.Sorra(egyseg)) {
            Atad();
            kovetkezoNezes = DARAB;
        } else {
            kovetkezoNezes = meret + DARAB;
        }
    }
    // True once the unit is to stop: its sink failed, or another unit's did.
    bool Leallt() const { return leallt; }
    // Hands on what is left, and gives the turn on; what went wrong.
    MenetHiba Vege() {
        if (!leallt) Atad();
        sorrend.Kesz(egyseg);
        return hiba;
    }

  private:
    void Atad() {
        if (!sorra) {
            if (!sorrend.Var(egyseg)) {
                leallt = true;
                return;
            }
            sorra = true;
        }
        hiba = nyelo.Atad(darab);
        if (hiba) {
            leallt = true;
            sorrend.Megallit();
        }
    }

    // What a piece gathers at least before it is handed on.
    static constexpr std::size_t DARAB = std::size_t(1) << 20;

    Nyelo& nyelo;
    typename Nyelo::Darab darab;
    Sorrend& sorrend;
    const std::size_t egyseg;
    std::size_t kovetkezoNezes = DARAB;  // the piece's size at which to look again
    bool sorra = false;
    bool leallt = false;
    MenetHiba hiba;
};

// B's kept cells of a row of a held table.
struct TablaMaradok {
    const Tabla& tabla;
    int sor;
    const int* oszlopok;
    std::string_view Cella(int k) const { return tabla.Ertek(sor, oszlopok[k]); }
};

// B's kept cells as a pair's record holds them, after A's row number.
struct ParMaradok {
    const SorCellak& rekord;
    std::string_view Cella(int k) const { return rekord.Cella(k + 1); }
};

template <typename Cellak>
int JoinMenet::Resze(const Cellak& cellak, const int* kozos) const {
    if (reszBitek == 0) return 0;
    const Kulcs kulcs = KulcsAdat(cellak, kozos, sema.Kozosek(), Hasito::Futase());
    return static_cast<int>(kulcs.hasito >> (64 - reszBitek));
}

template <typename Nyelo>
MenetHiba JoinMenet::Futtat(Nyelo& nyelo, const char* fazis) {
    adottSorok = 0;
    return reszBitek == 0 ? EgeszbolAd(nyelo, fazis) : ParokbolAd(nyelo, fazis);
}

template <typename Nyelo>
MenetHiba JoinMenet::EgeszbolAd(Nyelo& nyelo, const char* fazis) {
    const BResz& resz = *egesz;
    Sorrend sorrend;
    const std::uint64_t sorokA = std::uint64_t(a.Sorok());
    if (!a.Tarolt()) {
        // A read row by row: one unit, here.
        JoinKiado<Nyelo> ki(nyelo, sorrend, 0, 0);
        const MenetHiba olvasas = a.Bejar([&](int sorA, const auto& cellak) {
            if ((sorA & 0xFFFF) == 0) Haladas(fazis, std::uint64_t(sorA), sorokA, "rows");
            if (Eltunik(cellak.Cella(0))) return true;
            const Kulcs kulcs = resz.AKulcsa(cellak, sema.KozosA());
            for (int s = resz.Elso(cellak, sema.KozosA(), kulcs); s >= 0 && !ki.Leallt();
                 s = resz.Kovetkezo(s)) {
                ki.Sor(sorA, cellak, resz.Marado(s), resz.BSor(s));
            }
            return !ki.Leallt();
        });
        const MenetHiba kiadas = ki.Vege();
        return olvasas ? olvasas : kiadas;
    }
    // Ranges of A's rows, each a unit: keys hashed and fetched a batch at a
    // time, then looked up, each row's partners handed on.
    const Tabla& tablaA = a.Tablaja();
    const std::size_t egysegek = ASzakaszok();
    std::unique_ptr<MenetHiba[]> hibak(new MenetHiba[egysegek + 1]);
    auto munka = [&](int szal, std::size_t egyseg) {
        JoinKiado<Nyelo> ki(nyelo, sorrend, egyseg, szal);
        try {
            const int tol = int(egyseg) * SOR_EGYSEG;
            const int ig = int(sorokA) - tol < SOR_EGYSEG ? int(sorokA) : tol + SOR_EGYSEG;
            // A batch of rows goes through four stages, one batch apart, so
            // that what a stage reads was fetched into the cache a batch
            // before: its keys' slots, the first partners' rows, their
            // cells, then the rows handed on.
            Kulcs kulcsok[KOTEG];
            int elsok[4][KOTEG];
            const int kotegek = (ig - tol + KOTEG - 1) / KOTEG;
            auto darabja = [&](int k) {
                return ig - (tol + k * KOTEG) < KOTEG ? ig - (tol + k * KOTEG) : KOTEG;
            };
            for (int k = 0; k < kotegek + 3 && !ki.Leallt(); ++k) {
                if (k >= 3) {
                    const int eleje = tol + (k - 3) * KOTEG;
                    const int* elso = elsok[(k - 3) & 3];
                    for (int i = 0; i < darabja(k - 3) && !ki.Leallt(); ++i) {
                        const TablaCellak cellak{tablaA, eleje + i};
                        if (elso[i] < -1) {
                            // A group of one row: its next row is not read.
                            const int s = -2 - elso[i];
                            ki.Sor(eleje + i, cellak, resz.Marado(s), resz.BSor(s));
                            continue;
                        }
                        for (int s = elso[i]; s >= 0 && !ki.Leallt(); s = resz.Kovetkezo(s)) {
                            ki.Sor(eleje + i, cellak, resz.Marado(s), resz.BSor(s));
                        }
                    }
                    adottSorok += std::uint64_t(darabja(k - 3));
                }
                if (k >= 2 && k - 2 < kotegek) {
                    const int* elso = elsok[(k - 2) & 3];
                    for (int i = 0; i < darabja(k - 2); ++i) {
                        if (elso[i] != -1)
                            resz.ErtekeketElohoz(elso[i] >= 0 ? elso[i] : -2 - elso[i]);
                    }
                }
                if (k >= 1 && k - 1 < kotegek) {
                    const int eleje = tol + (k - 1) * KOTEG;
                    int* elso = elsok[(k - 1) & 3];
                    for (int i = 0; i < darabja(k - 1); ++i) {
                        // The first partner, or -2 - it where it is the only one.
                        const TablaCellak cellak{tablaA, eleje + i};
                        bool egyetlen = false;
                        const int s = Eltunik(cellak.Cella(0))
                                          ? -1
                                          : resz.Elso(cellak, sema.KozosA(), kulcsok[i], egyetlen);
                        elso[i] = s >= 0 && egyetlen ? -2 - s : s;
                        if (s >= 0) resz.SortElohoz(s);
                    }
                }
                if (k < kotegek) {
                    const int eleje = tol + k * KOTEG;
                    for (int i = 0; i < darabja(k); ++i) {
                        kulcsok[i] = resz.AKulcsa(TablaCellak{tablaA, eleje + i}, sema.KozosA());
                        resz.Elohoz(kulcsok[i]);
                    }
                }
            }
        } catch (...) {
            sorrend.Megallit();
            throw;
        }
        hibak[egyseg] = ki.Vege();
    };
    auto haladas = [&] { Haladas(fazis, adottSorok.load(), sorokA, "rows"); };
    MindetElvegez(egysegek, munka, haladas);
    for (std::size_t e = 0; e < egysegek; ++e) {
        if (hibak[e]) return hibak[e];
    }
    return MenetHiba{};
}

template <typename Nyelo>
MenetHiba JoinMenet::ParokbolAd(Nyelo& nyelo, const char* fazis) {
    // Each part's pairs come in A's order: A is read again, and each of its
    // rows takes the pairs its part's streams hold for it next, piece by
    // piece of B. Where A is held, ranges of its rows are units, each
    // reading every stream from where the range's pairs begin.
    const int reszekSzama = 1 << reszBitek;
    const std::uint64_t sorokA = std::uint64_t(a.Sorok());
    int folyamok = 0;
    for (int p = 0; p < reszekSzama; ++p) folyamok += reszek[p].folyamokSzama;
    const bool tartomanyok = a.Tarolt();
    const std::size_t egysegek = tartomanyok ? ASzakaszok() : 1;
    // Every unit reads every stream at once.
    const int szalak = MunkaSzalai(egysegek);
    const std::size_t puffer =
        Puffer(std::uint64_t(szalak) * std::uint64_t(folyamok > 0 ? folyamok : 1));
    std::unique_ptr<MenetHiba[]> hibak(new MenetHiba[egysegek + 1]);
    Sorrend sorrend;

    // A unit's readers, and the pair each stands on.
    struct Olvasok {
        std::unique_ptr<std::unique_ptr<KiirtSorok::Olvaso>[]> olvaso;
        std::unique_ptr<std::int64_t[]> kinek;  // the A row of the pair stood on, -1: none left
        std::unique_ptr<int[]> elso;            // per part: its first stream
    };
    auto egyseg = [&](std::size_t e, int szal, int tol, int ig, const auto& sorokat) {
        JoinKiado<Nyelo> ki(nyelo, sorrend, e, szal);
        Olvasok o;
        o.olvaso.reset(new std::unique_ptr<KiirtSorok::Olvaso>[std::size_t(folyamok) + 1]);
        o.kinek.reset(new std::int64_t[std::size_t(folyamok) + 1]);
        o.elso.reset(new int[std::size_t(reszekSzama) + 1]);
        MenetHiba hiba;
        auto lep = [&](int f) {
            KiirtSorok::Olvaso& olvaso = *o.olvaso[f];
            if (!olvaso.Kovetkezo()) {
                o.kinek[f] = -1;
                return;
            }
            std::memcpy(&o.kinek[f], olvaso.Cellak().Cella(0).data(), sizeof(std::int64_t));
        };
        int f = 0;
        for (int p = 0; p < reszekSzama; ++p) {
            o.elso[p] = f;
            for (int c = 0; c < reszek[p].folyamokSzama; ++c, ++f) {
                const Folyam& folyam = reszek[p].folyamok[c];
                const std::size_t hol = tartomanyok ? e : 0;
                o.olvaso[f].reset(new KiirtSorok::Olvaso(*reszek[p].parok, puffer,
                                                         folyam.helyek[hol], folyam.sorszamok[hol],
                                                         folyam.vege));
                lep(f);
            }
        }
        o.elso[reszekSzama] = f;
        const MenetHiba olvasas = sorokat(tol, ig, [&](int sorA, const auto& cellak) {
            const int p = Resze(cellak, sema.KozosA());
            for (int g = o.elso[p]; g < o.elso[p + 1]; ++g) {
                while (o.kinek[g] == sorA && !ki.Leallt()) {
                    const SorCellak rekord = o.olvaso[g]->Cellak();
                    if (bTarolt) {
                        std::int32_t sorB;
                        std::memcpy(&sorB, rekord.Cella(1).data(), sizeof sorB);
                        ki.Sor(sorA, cellak, TablaMaradok{b.Tablaja(), sorB, sema.MaradoB()}, sorB);
                    } else {
                        ki.Sor(sorA, cellak, ParMaradok{rekord}, -1);
                    }
                    lep(g);
                }
            }
            return !ki.Leallt();
        });
        for (int g = 0; g < folyamok && !hiba; ++g) {
            if (o.olvaso[g]->Hibas()) hiba = MenetHiba::Olvasas(EIO);
        }
        const MenetHiba kiadas = ki.Vege();
        hibak[e] = olvasas ? olvasas : hiba ? hiba : kiadas;
    };
    if (tartomanyok) {
        const Tabla& tablaA = a.Tablaja();
        auto munka = [&](int szal, std::size_t e) {
            const int tol = int(e) * SOR_EGYSEG;
            const int ig = int(sorokA) - tol < SOR_EGYSEG ? int(sorokA) : tol + SOR_EGYSEG;
            try {
                egyseg(e, szal, tol, ig, [&](int eleje, int vege, const auto& f) {
                    for (int sorA = eleje; sorA < vege; ++sorA) {
                        if (!f(sorA, TablaCellak{tablaA, sorA})) break;
                        if ((sorA & 0x3FF) == 0x3FF) adottSorok += 0x400;
                    }
                    return MenetHiba{};
                });
            } catch (...) {
                sorrend.Megallit();
                throw;
            }
        };
        auto haladas = [&] { Haladas(fazis, adottSorok.load(), sorokA, "rows"); };
        MindetElvegez(egysegek, munka, haladas);
    } else {
        egyseg(0, 0, 0, int(sorokA), [&](int, int, const auto& f) {
            return a.Bejar([&](int sorA, const auto& cellak) {
                if ((sorA & 0xFFFF) == 0) Haladas(fazis, std::uint64_t(sorA), sorokA, "rows");
                return f(sorA, cellak);
            });
        });
    }
    for (std::size_t e = 0; e < egysegek; ++e) {
        if (hibak[e]) return hibak[e];
    }
    return MenetHiba{};
}

#endif  // NATJOIN_RELATION_JOIN_JOIN_MENET_H_
