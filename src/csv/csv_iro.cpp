// Writing CSV.
#include "csv/csv_iro.h"

#include "relation/join/sor_forras.h"
#include "rendszer/haladas.h"
#include "rendszer/szabvanyos_nev.h"
#include "rendszer/vegzetes.h"

// Writes `cella` in double quotes, copying each run up to a quote and doubling the quote, so a"b
// becomes "a""b"; an empty cell gives "".
void CsvIdezve(BajtTar& szoveg, std::string_view cella) {
    szoveg.Hozzaad('"');
    const char* p = cella.data();
    const char* const vege = p + cella.size();
    while (true) {
        // Only a quote stops the run: commas, CR and LF are copied as they are, since quotes make
        // them the field's own.
        const char* q = CsvFutamVege<1u << CSV_IDEZOJEL>(p, vege);
        szoveg.Hozzaad(p, static_cast<std::size_t>(q - p));
        if (q == vege) break;
        szoveg.Hozzaad("\"\"", 2);
        p = q + 1;
    }
    szoveg.Hozzaad('"');
}

std::string CsvFejlec(const Tabla& a, const Tabla* b, const MenetSema* sema) {
    BajtTar szoveg;
    const int oszlopokA = a.getOszlopokSzama();
    // Without `sema` no B column is added, and `b` is never read.
    const int marado = sema != nullptr ? sema->Marado() : 0;
    for (int o = 0; o < oszlopokA + marado; ++o) {
        const std::string& nev =
            o < oszlopokA ? a.AttribNev(o) : b->AttribNev(sema->MaradoB()[o - oszlopokA]);
        if (o > 0) szoveg.Hozzaad(',');
        // A first name that begins as a byte order mark does would lose it
        // to a reader, which skips the mark: in quotes it stays.
        const bool jelet = o == 0 && nev.size() >= 3 && std::memcmp(nev.data(), CSV_BOM, 3) == 0;
        if (jelet) {
            CsvIdezve(szoveg, nev);
        } else {
            CsvCella(szoveg, nev);
        }
    }
    // A header of one empty name would be an empty line, which a reader passes over; "" keeps it a
    // record.
    if (oszlopokA + marado == 1 && a.AttribNev(0).empty()) szoveg.Hozzaad("\"\"", 2);
    return std::string(szoveg.Adat(), szoveg.Hossz());
}

bool CsvForma::NagyCella(KettosKimenet& kimenet, std::string_view cella) {
    // A field needing no quotes goes out in one write.
    if (!CsvIdezni(cella.data(), cella.size())) return kimenet.Ir(cella);
    // In pieces: each run up to a quote, and the quote doubled.
    const char* p = cella.data();
    const char* const vege = p + cella.size();
    // Every write is checked, and the first that fails returns false at once with the rest
    // unwritten.
    if (!kimenet.Ir("\"", 1)) return false;
    while (true) {
        const char* q = CsvFutamVege<1u << CSV_IDEZOJEL>(p, vege);
        if (!kimenet.Ir(p, static_cast<std::size_t>(q - p))) return false;
        if (q == vege) break;
        if (!kimenet.Ir("\"\"", 2)) return false;
        p = q + 1;
    }
    return kimenet.Ir("\"", 1);
}

CsvIro::CsvIro(KimenetiFajl& fajl) : fajl(fajl), kimenet(new KettosKimenet(fajl, false)) {}

CsvIro::~CsvIro() = default;

// The double writer is closed first, then the run ends through Vegzetes; the message names
// standard output or the file.
void CsvIro::IrasiHiba() {
    kimenet->Lezar();
    const bool szabvanyos = fajl.Nev() == SZABVANYOS_NEV;
    Vegzetes("",
             std::string("cannot write ") +
                 (szabvanyos ? std::string("standard output")
                             : "the output file \"" + fajl.Nev() + "\"") +
                 ": " + RendszerOka(fajl.Hibakod()) +
                 (fajl.Kozvetlen() ? "" : "; an existing file of that name was left as it was"));
}

void CsvIro::Fejlec(const std::string& rekord) {
    if (!kimenet->Ir(rekord) || !kimenet->SorVege()) IrasiHiba();
}

MenetHiba CsvIro::TablatIr(const SorForras& forras, int oszlopok) {
    bool irva = true;
    const MenetHiba hiba = TablaSorait<CsvForma>(*kimenet, forras, oszlopok, irva);
    // IrasiHiba does not return, so the reading error is returned only when every write succeeded.
    if (!irva) IrasiHiba();
    return hiba;
}

void CsvIro::Lezar() {
    // The buffered writer is finished first, then the file itself is closed.
    if (!kimenet->Lezar()) IrasiHiba();
    if (!fajl.Lezar()) {
        Vegzetes("", "cannot finish the output file \"" + fajl.Nev() +
                         "\": " + RendszerOka(fajl.Hibakod()) +
                         "; an existing file of that name was left as it was");
    }
}
