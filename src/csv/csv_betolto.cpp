// Loading a CSV file into a table.
#include "csv/csv_betolto.h"

#include <cerrno>
#include <utility>

#include "containers/lista.h"
#include "containers/szoveg_index.h"
#include "relation/diagnosztika/hiba_reszletek.h"
#include "rendszer/bemenet_bajtjai.h"

namespace {

// Thrown by the table's Cel at the first fault, to stop the reading.
struct Leallas {
    CsvHiba hiba;
};

// Hands what the machine reads to the table's builder: the header's fields
// as the columns, every later record as a row of as many values.
class TablaCel {
  public:
    // Keeps references to `nev` and `epito`, which must outlive it.
    TablaCel(const std::string& nev, TablaEpito& epito) : nev(nev), epito(epito) {}
    // Must be set before any input is read: faults take their line from the machine, and the
    // machine and this target refer to each other, so the link is made once both exist.
    void Gep(const CsvSzoveg<TablaCel>* g) { gep = g; }

    void MezoBajt(char c) {
        if (fejlec) {
            mezo += c;
        } else if (mezok < oszlopok) {
            epito.ErtekBajt(c);
        }
    }
    void MezoBajtok(const char* p, std::size_t n) {
        if (fejlec) {
            mezo.append(p, n);
        } else if (mezok < oszlopok) {
            epito.ErtekBajtok(p, n);
        }
    }
    void MezoVege() {
        if (fejlec) {
            // Clearing after the move leaves the buffer empty for the next header field.
            nevek.Betesz(std::move(mezo));
            mezo.clear();
        } else if (mezok < oszlopok) {
            // Every value is filed as lying in the text list, the one an
            // empty type text names: the values are texts whatever they begin with.
            epito.ErtekVege(static_cast<int>(mezok), true);
        }
        // Counted even past the columns, so the record's full field count can be reported.
        ++mezok;
    }
    void RekordVege() {
        if (fejlec) {
            FejlecKesz();
        } else {
            // Catches both too many and too few fields.
            if (mezok != oszlopok) {
                CsvHiba hiba;
                hiba.fajta = CsvHiba::Fajta::MEZOK_SZAMA;
                hiba.sor = gep->RekordSora();
                hiba.mezok = mezok;
                hiba.fejlecMezok = static_cast<int>(oszlopok);
                throw Leallas{hiba};
            }
            epito.SorVege();
        }
        // Reset for the next record, the header's included.
        mezok = 0;
    }
    // True once the header was read.
    bool VanFejlec() const { return !fejlec; }

  private:
    // Duplicate names are checked before anything reaches the builder. With the header id,name,id,
    // the third name finds 0 in the index, giving columns 1 and 3.
    void FejlecKesz() {
        SzovegIndex<int> latott;
        int o = 0;
        nevek.Bejar([&](const std::string& n) {
            if (const int* elozo = latott.Keres(n)) {
                CsvHiba hiba;
                hiba.fajta = CsvHiba::Fajta::ISMETELT_NEV;
                hiba.sor = gep->RekordSora();
                hiba.nev = n;
                hiba.elso = *elozo + 1;
                hiba.masodik = o + 1;
                throw Leallas{hiba};
            }
            // The key points at the string stored in `nevek`, which stays in place during the
            // walk.
            latott.Betesz(&n, o++);
        });
        epito.Nev(std::string(nev));
        nevek.Bejar([&](const std::string& n) { epito.Oszlop(std::string(n), std::string()); });
        epito.FejlecVege();
        // From here on every record is a row of `oszlopok` values.
        oszlopok = o;
        nevek.Delete();
        fejlec = false;
    }

    const std::string& nev;
    TablaEpito& epito;
    const CsvSzoveg<TablaCel>* gep = nullptr;
    bool fejlec = true;
    std::string mezo;  // a field of the header
    Lista<std::string> nevek;
    long long mezok = 0;  // the fields of the record so far
    long long oszlopok = 0;
};

// Gives "1 field" and, for example, "3 fields".
std::string Mezo(long long n) { return std::to_string(n) + (n == 1 ? " field" : " fields"); }

}  // namespace

CsvHiba CsvTablatOlvas(DarabForras forras, void* adat, const std::string& nev, TablaEpito& epito,
                       BemenetBajtjai* masolat) {
    TablaCel cel(nev, epito);
    CsvSzoveg<TablaCel> gep(cel);
    cel.Gep(&gep);
    auto masolatHiba = [&] {
        CsvHiba hiba;
        hiba.fajta = CsvHiba::Fajta::MASOLAT;
        // The copy's own error number when it has one, otherwise EIO.
        hiba.kod = masolat->Sajat() != nullptr && masolat->Sajat()->Hibakod() != 0
                       ? masolat->Sajat()->Hibakod()
                       : EIO;
        return hiba;
    };
    try {
        const char* eleje;
        std::size_t hossz;
        while (forras(adat, &eleje, &hossz)) {
            // Each piece goes to the copy before the parser, so the copy holds every byte up to a
            // fault.
            if (masolat != nullptr && !masolat->Hozzaad(eleje, hossz)) return masolatHiba();
            gep.Darab(eleje, hossz);
        }
        // The copy is closed before the open-quote check, so a MASOLAT fault comes before
        // NYITOTT_IDEZET.
        if (masolat != nullptr && !masolat->Lezar()) return masolatHiba();
        // A false result means a quoted field is still open at the end; its line is where the
        // quote began.
        if (!gep.Vege()) {
            CsvHiba hiba;
            hiba.fajta = CsvHiba::Fajta::NYITOTT_IDEZET;
            hiba.sor = gep.IdezetSora();
            return hiba;
        }
    } catch (const Leallas& leallas) {
        return leallas.hiba;
    }
    if (!cel.VanFejlec()) {
        CsvHiba hiba;
        hiba.fajta = CsvHiba::Fajta::URES;
        hiba.sor = 1;
        return hiba;
    }
    // Only a load without faults finishes the builder; after a fault the table is left to be
    // dropped.
    epito.Kesz();
    epito.Vege(true);
    return CsvHiba{};
}

std::string CsvHibaSzovege(const std::string& fajl, const CsvHiba& hiba) {
    // For example "a.csv:3: ".
    const std::string hol = fajl + ":" + std::to_string(hiba.sor) + ": ";
    switch (hiba.fajta) {
        case CsvHiba::Fajta::URES:
            return hol +
                   "the file is empty; a CSV table begins with a header record that names its "
                   "columns, such as id,name";
        case CsvHiba::Fajta::MEZOK_SZAMA:
            // The hint follows the difference: extra fields suggest an unquoted comma, missing
            // ones suggest omitted empty fields.
            return hol + "this record has " + Mezo(hiba.mezok) + ", but the header has " +
                   std::to_string(hiba.fejlecMezok) +
                   (hiba.mezok > hiba.fejlecMezok
                        ? "; a field that holds a comma goes in double quotes (\"a,b\")"
                        : "; every record needs a field for each column (an empty one is "
                          "nothing between two commas)");
        case CsvHiba::Fajta::NYITOTT_IDEZET:
            return hol +
                   "the quoted field that opens on this line is never closed; a double quote "
                   "inside a quoted field is written twice (\"\")";
        case CsvHiba::Fajta::ISMETELT_NEV:
            return hol + "the header names " + Idezve(hiba.nev) + " twice (columns " +
                   std::to_string(hiba.elso) + " and " + std::to_string(hiba.masodik) +
                   "); rename one of them, since a table's columns need names of their own";
        // These kinds get only the general text.
        case CsvHiba::Fajta::NINCS:
        case CsvHiba::Fajta::MASOLAT:
            break;
    }
    return hol + "cannot be read as a table";
}

std::string CsvTablaNev(const std::string& fajl) {
#ifdef _WIN32
    const std::size_t per = fajl.find_last_of("/\\:");
#else
    const std::size_t per = fajl.rfind('/');
#endif
    std::string nev = per == std::string::npos ? fajl : fajl.substr(per + 1);
    // The suffix is compared in lower case, and only a longer name loses it: "dir/Sales.CSV" gives
    // "Sales", while ".csv" keeps its name.
    if (nev.size() > 4 && KisBetus(nev.substr(nev.size() - 4)) == ".csv")
        nev.resize(nev.size() - 4);
    return nev;
}
