#ifndef NATJOIN_CSV_CSV_IRO_H_
#define NATJOIN_CSV_CSV_IRO_H_

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "containers/bajt_tar.h"
#include "containers/nagy_tomb.h"
#include "containers/rovid_futam.h"
#include "csv/csv_nyelvtan.h"
#include "relation/iro/kettos_kimenet.h"
#include "relation/iro/sor_szovegek.h"
#include "relation/join/b_resz.h"
#include "relation/join/menet_hiba.h"
#include "relation/join/menet_sema.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/szalak.h"
#include "table/tabla.h"

class SorForras;

// Writing a table as CSV: a header record of its names, then a record per
// row, each ended by an LF. A field is written as it is unless it holds a
// byte a bare field cannot (csv_nyelvtan.h: a comma, a double quote, a CR,
// an LF); then it goes in double quotes, each of its own doubled. A record
// of one empty field is written "", so that it is no empty line (which a
// reader passes over).

// Adds `cella` as a field (a short one copied without a call).
void CsvIdezve(BajtTar& szoveg, std::string_view cella);
inline void CsvCella(BajtTar& szoveg, std::string_view cella) {
    const std::size_t n = cella.size();
    if (CsvIdezni(cella.data(), n)) {
        CsvIdezve(szoveg, cella);
        return;
    }
    char* hely = szoveg.Vege(n);
    if (n <= 32) {
        RovidatMasol(hely, cella.data(), n);
    } else {
        std::memcpy(hely, cella.data(), n);
    }
    szoveg.Hozzaszamol(n);
}

// The names of a result, A's columns and then B's that `sema` keeps (or A's
// alone), as a header record.
std::string CsvFejlec(const Tabla& a, const Tabla* b = nullptr, const MenetSema* sema = nullptr);

// CSV's records: fields between commas, quoted where they must be, a
// record of one empty field written "", each record ended by an LF (the
// shape SorNyelo and TablaSorait take, see relation/iro/sor_szovegek.h).
struct CsvForma {
    template <typename Cellak>
    static void AResze(BajtTar& szoveg, const Cellak& a, int oszlopok, bool egyedul) {
        for (int o = 0; o < oszlopok; ++o) {
            if (o > 0) szoveg.Hozzaad(',');
            CsvCella(szoveg, a.Cella(o));
        }
        if (egyedul && oszlopok == 1 && a.Cella(0).empty()) szoveg.Hozzaad("\"\"", 2);
    }
    template <typename Cellak>
    static void BResze(BajtTar& szoveg, const Cellak& b, int marado) {
        for (int k = 0; k < marado; ++k) {
            szoveg.Hozzaad(',');
            CsvCella(szoveg, b.Cella(k));
        }
        szoveg.Hozzaad('\n');
    }
    template <typename ACellak, typename BCellak>
    static bool Kozvetlen(KettosKimenet& kimenet, const ACellak& a, int oszlopok, const BCellak& b,
                          int marado) {
        bool jo = true;
        for (int o = 0; o < oszlopok && jo; ++o) {
            jo = (o == 0 || kimenet.Ir(",", 1)) && NagyCella(kimenet, a.Cella(o));
        }
        for (int k = 0; k < marado && jo; ++k) {
            jo = kimenet.Ir(",", 1) && NagyCella(kimenet, b.Cella(k));
        }
        return jo && kimenet.SorVege();
    }
    // Writes a long field straight to `kimenet`, quoted where it must be.
    static bool NagyCella(KettosKimenet& kimenet, std::string_view cella);
};

// B's kept fields of a held B as CSV writes them, put together once.
using CsvBSzovegek = BSorSzovegek<CsvForma>;
// The CSV writer's sink of a join pass's rows.
using CsvNyelo = SorNyelo<CsvForma>;

// The output of a CSV run: the bytes go to `fajl` alone (no echo), as they
// are on every platform. Every failed write ends the run; the output
// replaces an existing file only once it is complete (Lezar).
class CsvIro {
  public:
    // REQUIRES: `fajl` is open and outlives the writer.
    explicit CsvIro(KimenetiFajl& fajl);
    CsvIro(const CsvIro&) = delete;
    CsvIro& operator=(const CsvIro&) = delete;
    ~CsvIro();

    // A header record, given as CsvFejlec makes it.
    void Fejlec(const std::string& rekord);
    // Where a join pass's records are written (see CsvNyelo).
    KettosKimenet& Kimenet() { return *kimenet; }
    // The rows of a table of `oszlopok` columns, wherever they are; what
    // went wrong reading them.
    MenetHiba TablatIr(const SorForras& forras, int oszlopok);
    // Ends the run for a write that failed.
    [[noreturn]] void IrasiHiba();
    // Completes the output and puts it in place.
    void Lezar();

  private:
    KimenetiFajl& fajl;
    std::unique_ptr<KettosKimenet> kimenet;
};

#endif  // NATJOIN_CSV_CSV_IRO_H_
