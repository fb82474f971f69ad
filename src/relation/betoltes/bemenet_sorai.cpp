#include "relation/betoltes/bemenet_sorai.h"

#include <cstdint>
#include <memory>

#include "containers/bajt_tar.h"
#include "relation/betoltes/betolto.h"
#include "rendszer/bemenet_bajtjai.h"
#include "table/nyelvtan.h"
#include "table/tabla.h"

namespace {

// Thrown by the collector to stop the reading midway.
struct Megall {};
// Thrown by the collector for a row of 4 GiB or more.
struct TulNagySor {};

// Collects each row of the block into one buffer, and hands it on.
class Gyujto : public NemFigyel {
  public:
    Gyujto(int oszlopok, SorUjraolvaso::Sorra f, void* adat)
        : vegek(new std::uint32_t[oszlopok + 1]), f(f), adat(adat) {}
    void ErtekBajt(char c) { bajtok.Hozzaad(c); }
    void ErtekBajtok(const char* eleje, std::size_t hossz) { bajtok.Hozzaad(eleje, hossz); }
    void ErtekVege(int oszlop, bool) {
        if (bajtok.Hossz() > UINT32_MAX) throw TulNagySor{};
        vegek[oszlop] = static_cast<std::uint32_t>(bajtok.Hossz());
    }
    void SorVege() {
        if (!f(adat, sor++, SorCellak{bajtok.Adat(), vegek.get()})) throw Megall{};
        bajtok.Levag(0);
    }

  private:
    // Grows without a copy past a few MiB (BajtTar), so that a long row
    // costs about its own size.
    BajtTar bajtok;
    std::unique_ptr<std::uint32_t[]> vegek;
    SorUjraolvaso::Sorra f;
    void* adat;
    int sor = 0;
};

}  // namespace

MenetHiba BemenetSorai::TablatBejar(const Tabla& tabla, Sorra f, void* adat) const {
    BemenetBajtjai::Olvaso olvaso(bemenet, tabla.BlokkHelye());
    Betolto betolto(&BemenetBajtjai::Olvaso::Darab, &olvaso, false);
    betolto.BlokkElottAll();
    Gyujto gyujto(tabla.getOszlopokSzama(), f, adat);
    try {
        betolto.KovetkezoBlokk(gyujto);
    } catch (const Megall&) {
        return MenetHiba{};
    } catch (const TulNagySor&) {
        return MenetHiba::Van(MenetHiba::Fajta::TUL_NAGY_SOR);
    }
    if (olvaso.Hibas() || !bemenet.Megvan()) {
        return MenetHiba::Van(MenetHiba::Fajta::BEMENET_OLVASAS);
    }
    return MenetHiba{};
}
