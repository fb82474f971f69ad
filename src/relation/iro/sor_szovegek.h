#ifndef NATJOIN_RELATION_IRO_SOR_SZOVEGEK_H_
#define NATJOIN_RELATION_IRO_SOR_SZOVEGEK_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "containers/bajt_tar.h"
#include "containers/nagy_tomb.h"
#include "containers/rovid_futam.h"
#include "relation/iro/kettos_kimenet.h"
#include "relation/join/b_resz.h"
#include "relation/join/menet_hiba.h"
#include "relation/join/menet_sema.h"
#include "relation/join/sor_forras.h"
#include "rendszer/haladas.h"
#include "rendszer/szalak.h"

// The text of result rows, written in the shape a format `Forma` gives them
// (the own format's, SajatForma in eredmeny_iro.h; CSV's, CsvForma). A
// format offers, as static members:
//   AResze(szoveg, a, oszlopok, egyedul)
//                   adds A's part of a row: cells a.Cella(0..oszlopok-1)
//                   (`egyedul`: they are the whole row);
//   BResze(szoveg, b, marado)
//                   adds B's kept cells b.Cella(0..marado-1) and ends the row;
//   Kozvetlen(kimenet, a, oszlopok, b, marado)
//                   writes a row too long to gather straight to `kimenet`,
//                   from where its cells lie, ended; false where a write
//                   failed.

// A row's part without cells (a table written alone has no B part).
struct NincsCella {
    std::string_view Cella(int) const { return std::string_view(); }
};

// B's kept cells of every row of a held B, as `Forma` writes them (ended as
// rows), put together once and laid out group by group, so that an A row's
// partners are read one after the other: worth it where B's rows pair
// several times each.
template <typename Forma>
class BSorSzovegek {
  public:
    BSorSzovegek(const BResz& resz, const MenetSema& sema)
        : helyek(std::size_t(resz.Sorok()) + 1), hosszak(std::size_t(resz.Sorok()) + 1) {
        resz.Csoportonkent([&](int elso) {
            for (int s = elso; s >= 0; s = resz.Kovetkezo(s)) {
                const int sorB = resz.BSor(s);
                const std::size_t kezdet = szoveg.Hossz();
                Forma::BResze(szoveg, resz.Marado(s), sema.Marado());
                helyek[std::size_t(sorB)] = kezdet;
                hosszak[std::size_t(sorB)] = static_cast<std::uint32_t>(szoveg.Hossz() - kezdet);
            }
        });
    }
    BSorSzovegek(const BSorSzovegek&) = delete;
    BSorSzovegek& operator=(const BSorSzovegek&) = delete;

    // How many bytes the text of B's row `sorB` takes.
    std::size_t Hossz(int sorB) const { return hosszak[std::size_t(sorB)]; }
    // The text of B's row `sorB`.
    std::string_view Sor(int sorB) const {
        return std::string_view(szoveg.Adat() + helyek[std::size_t(sorB)],
                                hosszak[std::size_t(sorB)]);
    }

  private:
    BajtTar szoveg;
    NagyTomb<std::size_t> helyek;  // by B's row number
    NagyTomb<std::uint32_t> hosszak;
};

// A writer's sink of a join pass's rows (see relation/join/nyelok.h): each
// unit's rows as `Forma` writes them, in a buffer of its thread's own,
// handed to the output in turn. A's part of a row is put together once for
// all of the row's partners, and B's comes from `bSzovegek` where it is
// given.
template <typename Forma>
class SorNyelo {
  public:
    // A unit's rows may take up to `gyujtes` bytes (at least DARAB) before
    // it waits for its turn (see GyujtesKerete).
    SorNyelo(KettosKimenet& kimenet, const MenetSema& sema, const BSorSzovegek<Forma>* bSzovegek,
             std::size_t gyujtes)
        : kimenet(kimenet),
          sema(sema),
          bSzovegek(bSzovegek),
          gyujtes(gyujtes > DARAB ? gyujtes : DARAB),
          pufferek(new BajtTar[std::size_t(LEGTOBB_SZAL) + 1]) {}

    class Darab {
      public:
        Darab(SorNyelo& nyelo, int szal) : szoveg(nyelo.pufferek[std::size_t(szal)]) {}

      private:
        friend class SorNyelo;
        BajtTar& szoveg;
        int aSor = -1;  // the A row whose part stands at aKezdet
        std::size_t aKezdet = 0;
        std::size_t aHossz = 0;
        int meresSor = -1;  // the A row whose cells' bytes are aCellak
        std::size_t aCellak = 0;
    };
    template <typename ACellak, typename BCellak>
    void Sor(Darab& d, int sorA, const ACellak& a, const BCellak& b, int sorB) {
        BajtTar& t = d.szoveg;
        if (sorA == d.aSor) {
            char* hely = t.Vege(d.aHossz);
            std::memcpy(hely, t.Adat() + d.aKezdet, d.aHossz);
            t.Hozzaszamol(d.aHossz);
        } else {
            d.aKezdet = t.Hossz();
            Forma::AResze(t, a, sema.OszlopokA(), sema.EgyOszlop());
            d.aHossz = t.Hossz() - d.aKezdet;
            d.aSor = sorA;
        }
        if (bSzovegek != nullptr && sorB >= 0) {
            const std::string_view bSzoveg = bSzovegek->Sor(sorB);
            char* hely = t.Vege(bSzoveg.size() + 32);
            if (bSzoveg.size() <= 32) {
                RovidatMasol(hely, bSzoveg.data(), bSzoveg.size());
            } else {
                std::memcpy(hely, bSzoveg.data(), bSzoveg.size());
            }
            t.Hozzaszamol(bSzoveg.size());
            return;
        }
        Forma::BResze(t, b, sema.Marado());
    }
    std::size_t Meret(const Darab& d) const { return d.szoveg.Hossz(); }
    std::size_t Gyujtes() const { return gyujtes; }
    // A row of DARAB bytes or more is written from where its cells lie.
    static constexpr bool KOZVETLEN = true;
    // A's cells are measured once for all of the row's partners, and B's
    // prepared text stands for B's cells where there is one (it is no
    // shorter than they are).
    template <typename ACellak, typename BCellak>
    bool Nagy(Darab& d, int sorA, const ACellak& a, const BCellak& b, int sorB) const {
        if (sorA != d.meresSor) {
            d.aCellak = 0;
            for (int o = 0; o < sema.OszlopokA(); ++o) d.aCellak += a.Cella(o).size();
            d.meresSor = sorA;
        }
        std::size_t hossz = d.aCellak;
        if (bSzovegek != nullptr && sorB >= 0) {
            hossz += bSzovegek->Hossz(sorB);
        } else {
            for (int k = 0; k < sema.Marado(); ++k) hossz += b.Cella(k).size();
        }
        return hossz >= DARAB;
    }
    template <typename ACellak, typename BCellak>
    MenetHiba Kozvetlen(Darab& d, int, const ACellak& a, const BCellak& b, int) {
        d.aSor = -1;
        const bool jo = Forma::Kozvetlen(kimenet, a, sema.OszlopokA(), b, sema.Marado());
        return jo ? MenetHiba{} : MenetHiba::Van(MenetHiba::Fajta::KIMENET_IRAS);
    }
    MenetHiba Atad(Darab& d) {
        const bool jo = kimenet.Ir(d.szoveg.Adat(), d.szoveg.Hossz());
        d.szoveg.Levag(0);
        d.aSor = -1;
        return jo ? MenetHiba{} : MenetHiba::Van(MenetHiba::Fajta::KIMENET_IRAS);
    }
    // A piece worth handing on.
    static constexpr std::size_t DARAB = std::size_t(1) << 20;

  private:
    KettosKimenet& kimenet;
    const MenetSema& sema;
    const BSorSzovegek<Forma>* bSzovegek;
    const std::size_t gyujtes;
    std::unique_ptr<BajtTar[]> pufferek;  // one per thread, reused unit after unit
};

// Writes the rows of `forras`, a table of `oszlopok` columns, to `kimenet`
// as `Forma` writes them, telling the progress line how far they are. Sets
// `irva` false where a write failed (and stops); what went wrong reading.
template <typename Forma>
MenetHiba TablaSorait(KettosKimenet& kimenet, const SorForras& forras, int oszlopok, bool& irva) {
    constexpr std::size_t DARAB = SorNyelo<Forma>::DARAB;
    BajtTar szoveg;
    bool jo = true;
    const std::uint64_t sorok = std::uint64_t(forras.Sorok());
    const NincsCella nincs;
    const MenetHiba hiba = forras.Bejar([&](int sor, const auto& cellak) {
        if ((sor & 0x3FFF) == 0) Haladas(EREDMENY_IRASA, std::uint64_t(sor), sorok, "rows");
        std::size_t hossz = 0;
        for (int o = 0; o < oszlopok; ++o) hossz += cellak.Cella(o).size();
        if (hossz >= DARAB) {
            // A long row goes out from where its cells lie.
            jo = kimenet.Ir(szoveg.Adat(), szoveg.Hossz());
            szoveg.Levag(0);
            jo = jo && Forma::Kozvetlen(kimenet, cellak, oszlopok, nincs, 0);
            return jo;
        }
        Forma::AResze(szoveg, cellak, oszlopok, true);
        Forma::BResze(szoveg, nincs, 0);
        if (szoveg.Hossz() < DARAB) return true;
        jo = kimenet.Ir(szoveg.Adat(), szoveg.Hossz());
        szoveg.Levag(0);
        return jo;
    });
    irva = jo && kimenet.Ir(szoveg.Adat(), szoveg.Hossz());
    return hiba;
}

#endif  // NATJOIN_RELATION_IRO_SOR_SZOVEGEK_H_
