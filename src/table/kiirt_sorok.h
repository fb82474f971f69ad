#ifndef NATJOIN_TABLE_KIIRT_SOROK_H_
#define NATJOIN_TABLE_KIIRT_SOROK_H_

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "containers/bajt_tar.h"
#include "containers/rovid_futam.h"
#include "rendszer/atmeneti_fajl.h"
#include "table/cellak.h"

// Rows written one after the other into a temporary file (or held in memory
// in its place): a result too large to hold, a part of a join pass, the
// pairs of a part. Each row is its cells' ends (4 bytes each, from the row's
// first byte), then its cells' bytes: a row holds less than 4 GiB.
class KiirtSorok {
  public:
    // Rows of `oszlopok` cells, appended through a buffer of `puffer` bytes.
    explicit KiirtSorok(int oszlopok, std::size_t puffer = AtmenetiFajl::PUFFER)
        : oszlopok(oszlopok), vegek(new std::uint32_t[oszlopok + 1]), fajl(puffer) {}
    KiirtSorok(const KiirtSorok&) = delete;
    KiirtSorok& operator=(const KiirtSorok&) = delete;

    // Creates its file, or holds the rows in memory instead; false when the
    // file cannot be made (Fajl().Hibakod() says why).
    bool Letrehoz(bool memoriaban = false) {
        if (!memoriaban) return fajl.Letrehoz();
        fajl.MemoriabanTart();
        return true;
    }
    // Appends a row of `cellak` (anything with Cella(o) for the columns).
    // False on a write error, or for a row of 4 GiB or more (EFBIG).
    template <typename Cellak>
    bool Sor(const Cellak& cellak);
    // Writes what is buffered; false on a write error.
    bool Urit() { return fajl.Urit(); }
    // Once every row is in (its buffer's room is given back); false on a
    // write error.
    bool Lezar() { return fajl.Befejez(); }

    int Oszlopok() const { return oszlopok; }
    std::int64_t Sorok() const { return sorok; }
    // Where the next row will begin in the file.
    std::uint64_t Hely() const { return fajl.Meret(); }
    AtmenetiFajl& Fajl() { return fajl; }
    // The system's error number of a failed write or read (EIO where the
    // system gave none).
    int Hibakod() const { return fajl.Hibakod() != 0 ? fajl.Hibakod() : EIO; }

    // Reads the rows one by one, through a buffer of `puffer` bytes, from
    // the row that begins at byte `honnan` (row number `hanyadik`) on, up to
    // row number `meddig` (-1: the last row).
    class Olvaso {
      public:
        // REQUIRES: the rows are complete (Lezar) and outlive the reader;
        // `honnan` is where row `hanyadik` begins (Hely when it was added).
        explicit Olvaso(KiirtSorok& sorok, std::size_t puffer = AtmenetiOlvaso::PUFFER,
                        std::uint64_t honnan = 0, std::int64_t hanyadik = 0,
                        std::int64_t meddig = -1)
            : sorok(sorok),
              olvaso(sorok.fajl, honnan, sorok.fajl.Meret(), puffer),
              vegek(new std::uint32_t[sorok.oszlopok + 1]),
              hanyadik(hanyadik),
              meddig(meddig < 0 ? sorok.sorok : meddig) {}
        // Moves on to the next row; false after the last one, or when the file
        // cannot be read (Hibas).
        bool Kovetkezo();
        // The row moved on to, valid until the next Kovetkezo.
        SorCellak Cellak() const { return SorCellak{adat, vegek.get()}; }
        // True iff the row moved on to was too long for the buffer.
        bool Nagy() const { return adat != nullptr && adat == nagy.Adat(); }
        // Where the row moved on to was too long for the buffer, its bytes
        // move into `ide` (its cells' ends stay in Cellak) and true; the row
        // cannot be read here after that.
        bool NagyAtad(BajtTar& ide) {
            if (adat == nullptr || adat != nagy.Adat()) return false;
            ide = std::move(nagy);
            nagy = BajtTar();
            adat = nullptr;
            return true;
        }
        bool Hibas() const { return hibas; }

      private:
        KiirtSorok& sorok;
        AtmenetiOlvaso olvaso;
        std::unique_ptr<std::uint32_t[]> vegek;
        BajtTar nagy;  // a row too long for the buffer
        const char* adat = nullptr;
        std::int64_t hanyadik;
        const std::int64_t meddig;
        bool hibas = false;
    };

    // Calls `f(sor, cellak)` (cellak: SorCellak) for every row in order,
    // reading through a buffer of `puffer` bytes; false when the file cannot
    // be read back.
    template <typename F>
    bool Bejar(F f) {
        return Bejar(AtmenetiOlvaso::PUFFER, f);
    }
    template <typename F>
    bool Bejar(std::size_t puffer, F f) {
        if (!Lezar()) return false;
        Olvaso olvaso(*this, puffer);
        for (std::int64_t sor = 0; olvaso.Kovetkezo(); ++sor) f(sor, olvaso.Cellak());
        return !olvaso.Hibas();
    }

  private:
    const int oszlopok;
    std::unique_ptr<std::uint32_t[]> vegek;
    AtmenetiFajl fajl;
    std::int64_t sorok = 0;
};

// ---- Implementation details follow ----

template <typename Cellak>
bool KiirtSorok::Sor(const Cellak& cellak) {
    std::uint64_t veg = 0;
    for (int o = 0; o < oszlopok; ++o) {
        veg += cellak.Cella(o).size();
        vegek[o] = static_cast<std::uint32_t>(veg);
    }
    if (veg > UINT32_MAX) {
        fajl.Elront(EFBIG);
        return false;
    }
    const std::size_t vegekHossza = sizeof(std::uint32_t) * std::size_t(oszlopok);
    ++sorok;
    if (char* hely = fajl.Hely(vegekHossza + std::size_t(veg))) {
        // The row in place in the file's buffer, short cells without a call.
        std::memcpy(hely, vegek.get(), vegekHossza);
        hely += vegekHossza;
        for (int o = 0; o < oszlopok; ++o) {
            const std::string_view c = cellak.Cella(o);
            if (c.size() <= 32) {
                RovidatMasol(hely, c.data(), c.size());
            } else {
                std::memcpy(hely, c.data(), c.size());
            }
            hely += c.size();
        }
        fajl.Hozzaszamol(vegekHossza + std::size_t(veg));
        return true;
    }
    if (!fajl.Ir(vegek.get(), vegekHossza)) return false;
    for (int o = 0; o < oszlopok; ++o) {
        const std::string_view c = cellak.Cella(o);
        if (!fajl.Ir(c.data(), c.size())) return false;
    }
    return true;
}

inline bool KiirtSorok::Olvaso::Kovetkezo() {
    if (hibas || hanyadik >= meddig) return false;
    const std::size_t vegekHossza = sizeof(std::uint32_t) * std::size_t(sorok.oszlopok);
    if (!olvaso.Olvas(vegek.get(), vegekHossza)) {
        hibas = true;
        return false;
    }
    const std::size_t hossz = sorok.oszlopok == 0 ? 0 : vegek[sorok.oszlopok - 1];
    if (hossz <= olvaso.Puffer()) {
        adat = olvaso.Helyben(hossz);
    } else {
        nagy.Levag(0);
        char* hely = nagy.Vege(hossz);
        adat = olvaso.Olvas(hely, hossz) ? hely : nullptr;
    }
    if (adat == nullptr) {
        hibas = true;
        return false;
    }
    ++hanyadik;
    return true;
}

#endif  // NATJOIN_TABLE_KIIRT_SOROK_H_
