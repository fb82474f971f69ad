// A CSV file's rows read again from its bytes.
#include "csv/csv_sorai.h"

#include <cerrno>
#include <climits>

#include "containers/bajt_tar.h"
#include "csv/csv_nyelvtan.h"
#include "relation/betoltes/szoveg_olvaso.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/bemeneti_fajl.h"
#include "table/tabla.h"

namespace {

// Why the reading stopped before the end.
struct Megall {};      // the caller asked
struct MasKepp {};     // the bytes no longer hold the table
struct TulNagySor {};  // a record of 4 GiB or more

// The file's bytes from its start, piece by piece (a DarabForras).
struct FajlDarabjai {
    const BemenetiFajl& fajl;
    std::unique_ptr<char[]> puffer;
    std::uint64_t honnan = 0;
    bool hibas = false;
    int hibakod = 0;
    static constexpr std::size_t DARAB = std::size_t(1) << 18;

    static bool Darab(void* forras, const char** eleje, std::size_t* hossz) {
        FajlDarabjai& d = *static_cast<FajlDarabjai*>(forras);
        if (!d.puffer) d.puffer.reset(new char[DARAB]);
        const long long kapott = d.fajl.Ujraolvas(d.honnan, d.puffer.get(), DARAB);
        if (kapott <= 0) {
            if (kapott < 0) {
                d.hibas = true;
                d.hibakod = errno != 0 ? errno : EIO;
            }
            return false;
        }
        *eleje = d.puffer.get();
        *hossz = static_cast<std::size_t>(kapott);
        d.honnan += static_cast<std::uint64_t>(kapott);
        return true;
    }
};

// Collects each record after the header into one buffer and hands it on.
class Gyujto {
  public:
    Gyujto(int oszlopok, int sorok, CsvSorai::Sorra f, void* adat)
        : oszlopok(oszlopok),
          sorok(sorok),
          vegek(new std::uint32_t[oszlopok + 1]),
          f(f),
          adat(adat) {}

    void MezoBajt(char c) {
        if (!fejlec) bajtok.Hozzaad(c);
    }
    void MezoBajtok(const char* p, std::size_t n) {
        if (!fejlec) bajtok.Hozzaad(p, n);
    }
    void MezoVege() {
        if (!fejlec && mezok < oszlopok) {
            if (bajtok.Hossz() > UINT32_MAX) throw TulNagySor{};
            vegek[mezok] = static_cast<std::uint32_t>(bajtok.Hossz());
        }
        ++mezok;
    }
    void RekordVege() {
        if (mezok != oszlopok || (!fejlec && sor >= sorok)) throw MasKepp{};
        mezok = 0;
        if (fejlec) {
            fejlec = false;
            return;
        }
        if (!f(adat, sor++, SorCellak{bajtok.Adat(), vegek.get()})) throw Megall{};
        bajtok.Levag(0);
    }
    int Sorok() const { return sor; }
    bool VoltFejlec() const { return !fejlec; }

  private:
    const int oszlopok;
    const int sorok;
    // Grows without a copy past a few MiB (BajtTar), so that a long row
    // costs about its own size.
    BajtTar bajtok;
    std::unique_ptr<std::uint32_t[]> vegek;
    CsvSorai::Sorra f;
    void* adat;
    bool fejlec = true;
    long long mezok = 0;
    int sor = 0;
};

}  // namespace

CsvSorai::CsvSorai(const BemenetiFajl& fajl, std::uint64_t memoriaig) : fajl(fajl) {
    if (!fajl.Rendes()) masolat.reset(new BemenetBajtjai(nullptr, memoriaig));
}

CsvSorai::~CsvSorai() = default;

MenetHiba CsvSorai::Bejar(int oszlopok, int sorok, Sorra f, void* adat) const {
    FajlDarabjai fajlDarabjai{fajl, nullptr};
    std::unique_ptr<BemenetBajtjai::Olvaso> masolatOlvaso;
    DarabForras forras = &FajlDarabjai::Darab;
    void* forrasAdat = &fajlDarabjai;
    if (masolat) {
        masolatOlvaso.reset(new BemenetBajtjai::Olvaso(*masolat));
        forras = &BemenetBajtjai::Olvaso::Darab;
        forrasAdat = masolatOlvaso.get();
    }
    Gyujto gyujto(oszlopok, sorok, f, adat);
    CsvSzoveg<Gyujto> gep(gyujto);
    const MenetHiba olvasasHiba = MenetHiba::Van(MenetHiba::Fajta::BEMENET_OLVASAS);
    try {
        const char* eleje;
        std::size_t hossz;
        while (forras(forrasAdat, &eleje, &hossz)) gep.Darab(eleje, hossz);
        const bool hibas =
            masolatOlvaso ? masolatOlvaso->Hibas() || !masolat->Megvan() : fajlDarabjai.hibas;
        if (hibas) {
            // The copy's temporary file tells its own failure (Masolat).
            if (!masolatOlvaso) hibakod = fajlDarabjai.hibakod;
            return olvasasHiba;
        }
        if (!gep.Vege()) throw MasKepp{};
    } catch (const Megall&) {
        return MenetHiba{};
    } catch (const TulNagySor&) {
        return MenetHiba::Van(MenetHiba::Fajta::TUL_NAGY_SOR);
    } catch (const MasKepp&) {
        valtozott = true;
        return olvasasHiba;
    }
    if (!gyujto.VoltFejlec() || gyujto.Sorok() != sorok) {
        valtozott = true;
        return olvasasHiba;
    }
    return MenetHiba{};
}

MenetHiba CsvSorai::TablatBejar(const Tabla& tabla, Sorra f, void* adat) const {
    return Bejar(tabla.getOszlopokSzama(), tabla.getSorokSzama(), f, adat);
}
