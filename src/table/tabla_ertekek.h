#ifndef NATJOIN_TABLE_TABLA_ERTEKEK_H_
#define NATJOIN_TABLE_TABLA_ERTEKEK_H_

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "containers/bajt_tar.h"
#include "table/cella_vegek.h"

// The values of a table, held once: their bytes back to back in the order
// they were filed (row by row, each row column by column), with where each
// one ends. A value is filed in pieces (Bajt, Bajtok), then ended (ErtekVege).
// Copies are deep.
class TablaErtekek {
  public:
    // Adds to the value being filed. Throw std::bad_alloc when no memory is
    // left; what was filed before stays.
    void Bajt(char c) { bajtok.Hozzaad(c); }
    void Bajtok(const char* adat, std::size_t hossz) { bajtok.Hozzaad(adat, hossz); }
    // Ends the value being filed.
    void ErtekVege() { vegek.Betesz(bajtok.Hossz()); }
    // Files a whole value.
    void Felvesz(std::string_view ertek) {
        Bajtok(ertek.data(), ertek.size());
        ErtekVege();
    }
    // Files `darab` values of `forras` from its value `elso` on, in one step.
    void Hozzafuz(const TablaErtekek& forras, std::size_t elso, std::size_t darab) {
        const std::size_t kezdet = forras.vegek[elso];
        bajtok.Hozzaad(forras.bajtok.Adat() + kezdet, forras.vegek[elso + darab] - kezdet);
        vegek.Hozzafuz(forras.vegek, elso, darab);
    }
    // How many bytes `darab` values from value `elso` on take.
    std::size_t Bajtjai(std::size_t elso, std::size_t darab) const {
        return vegek[elso + darab] - vegek[elso];
    }
    // Files `darab` whole values at once whose bytes are `forras`, which it
    // takes over, each ending where `vegek` says (from the first byte).
    // REQUIRES: no value filed yet.
    void Atvesz(BajtTar&& forras, const std::uint32_t* vegek, std::size_t darab) {
        bajtok = std::move(forras);
        this->vegek.Foglal(darab);
        for (std::size_t k = 0; k < darab; ++k) this->vegek.Betesz(vegek[k]);
    }
    // Drops every value, keeping the room they took.
    void Urit() {
        bajtok.Levag(0);
        vegek.Urit();
    }
    // Drops the bytes of a value begun and not ended.
    void Elvet() { bajtok.Levag(Darab() == 0 ? 0 : vegek[Darab()]); }

    // How many bytes were filed, a value begun and not ended included.
    std::size_t BeirtBajtok() const { return bajtok.Hossz(); }
    // How many values are filed, and how many bytes they take.
    std::size_t Darab() const { return vegek.Ertekek(); }
    std::size_t Hossz() const { return Darab() == 0 ? 0 : vegek[Darab()]; }
    // Value `k` in the order filed. REQUIRES: k < Darab().
    std::string_view Ertek(std::size_t k) const {
        const std::size_t kezdet = vegek[k];
        return std::string_view(bajtok.Adat() + kezdet, vegek[k + 1] - kezdet);
    }
    // Fetches into the cache ahead of use where value `k` ends, and (once
    // that is at hand) its bytes. REQUIRES: k < Darab().
    void VegetElohoz(std::size_t k) const { vegek.Elohoz(k); }
    void BajtokatElohoz(std::size_t k) const {
        const char* hol = bajtok.Adat() + vegek[k];
        CimetElohoz(hol);
        CimetElohoz(hol + 64);
    }

    // Room for `ertekek` more values taking `bajt` bytes in all.
    void Foglal(std::size_t ertekek, std::size_t bajt) {
        vegek.Foglal(ertekek);
        bajtok.Foglal(bajt);
    }
    // Gives back the room that was not used.
    void Zsugorit() { bajtok.Zsugorit(); }
    // The bytes these values take.
    std::size_t Koltseg() const { return bajtok.Kapacitas() + vegek.Bajtok(); }
    // What filing a value of `hossz` bytes costs, at least.
    static std::size_t ErtekKoltseg(std::size_t hossz) { return hossz + CellaVegek::BEJEGYZES; }

  private:
    BajtTar bajtok;
    CellaVegek vegek;
};

#endif  // NATJOIN_TABLE_TABLA_ERTEKEK_H_
