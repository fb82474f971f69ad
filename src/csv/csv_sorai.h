#ifndef NATJOIN_CSV_CSV_SORAI_H_
#define NATJOIN_CSV_CSV_SORAI_H_

#include <atomic>
#include <cstdint>
#include <memory>

#include "relation/join/menet_hiba.h"
#include "relation/join/sor_ujraolvaso.h"
#include "table/cellak.h"

class BemenetBajtjai;
class BemenetiFajl;

// The rows of a CSV file's table read again from the file's bytes, for a
// table whose values did not fit in memory: from the file itself where it is
// a regular file, else from the copy of its bytes kept while it was loaded
// (in memory, past a size in a temporary file). They are read through the
// same grammar as when the file was loaded.
class CsvSorai final : public SorUjraolvaso {
  public:
    // The rows of `fajl`; its copy is held in memory up to `memoriaig` bytes.
    // REQUIRES: `fajl` is open, kept open at its end (NyitvaTart), and
    // outlives this.
    CsvSorai(const BemenetiFajl& fajl, std::uint64_t memoriaig);
    CsvSorai(const CsvSorai&) = delete;
    CsvSorai& operator=(const CsvSorai&) = delete;
    ~CsvSorai();

    // The copy to make of the bytes while the file is loaded; nullptr where
    // the file itself is read again.
    BemenetBajtjai* Masolat() { return masolat.get(); }
    // Gives the copy up, once the table holds its rows.
    void MasolatotElenged() { masolat.reset(); }

    // Calls `f` for every record after the header, in order, each of
    // `oszlopok` cells. What went wrong: BEMENET_OLVASAS where the bytes
    // could not be read again, or no longer hold `sorok` such records (the
    // file changed since it was loaded: Valtozott); TUL_NAGY_SOR for a
    // record of 4 GiB or more. Several threads may read at once.
    MenetHiba Bejar(int oszlopok, int sorok, Sorra f, void* adat) const;
    // The same for the rows of `tabla`, the table loaded from the file.
    MenetHiba TablatBejar(const Tabla& tabla, Sorra f, void* adat) const override;
    // After a failed Bejar: whether the file had changed, else the system's
    // error number of the failed read of the file itself (0 where the copy
    // could not be read back).
    bool Valtozott() const { return valtozott.load(); }
    int Hibakod() const { return hibakod.load(); }

  private:
    const BemenetiFajl& fajl;
    std::unique_ptr<BemenetBajtjai> masolat;
    mutable std::atomic<bool> valtozott{false};
    mutable std::atomic<int> hibakod{0};
};

#endif  // NATJOIN_CSV_CSV_SORAI_H_
