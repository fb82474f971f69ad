// Writing CSV.
#include "csv/csv_iro.h"

#include "relation/join/sor_forras.h"
#include "rendszer/haladas.h"
#include "rendszer/vegzetes.h"

void CsvIdezve(BajtTar& szoveg, std::string_view cella) {
    szoveg.Hozzaad('"');
    const char* p = cella.data();
    const char* const vege = p + cella.size();
    while (true) {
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
    if (oszlopokA + marado == 1 && a.AttribNev(0).empty()) szoveg.Hozzaad("\"\"", 2);
    return std::string(szoveg.Adat(), szoveg.Hossz());
}

CsvBSzovegek::CsvBSzovegek(const BResz& resz, const MenetSema& sema)
    : helyek(std::size_t(resz.Sorok()) + 1), hosszak(std::size_t(resz.Sorok()) + 1) {
    resz.Csoportonkent([&](int elso) {
        for (int s = elso; s >= 0; s = resz.Kovetkezo(s)) {
            const int sorB = resz.BSor(s);
            const std::size_t kezdet = szoveg.Hossz();
            const BResz::Maradok maradok = resz.Marado(s);
            for (int k = 0; k < sema.Marado(); ++k) {
                szoveg.Hozzaad(',');
                CsvCella(szoveg, maradok.Cella(k));
            }
            szoveg.Hozzaad('\n');
            helyek[std::size_t(sorB)] = kezdet;
            hosszak[std::size_t(sorB)] = static_cast<std::uint32_t>(szoveg.Hossz() - kezdet);
        }
    });
}

bool CsvNyelo::NagyCella(KettosKimenet& kimenet, std::string_view cella) {
    if (!CsvIdezni(cella.data(), cella.size())) return kimenet.Ir(cella);
    // In pieces: each run up to a quote, and the quote doubled.
    const char* p = cella.data();
    const char* const vege = p + cella.size();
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

void CsvIro::IrasiHiba() {
    kimenet->Lezar();
    const bool szabvanyos = fajl.Nev() == "-";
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
    BajtTar szoveg;
    bool jo = true;
    const std::uint64_t sorok = std::uint64_t(forras.Sorok());
    const MenetHiba hiba = forras.Bejar([&](int sor, const auto& cellak) {
        if ((sor & 0xFFFF) == 0) Haladas("writing the output", std::uint64_t(sor), sorok, "rows");
        std::size_t hossz = 0;
        for (int o = 0; o < oszlopok; ++o) hossz += cellak.Cella(o).size();
        if (hossz >= CsvNyelo::DARAB) {
            // A long record goes out from where its fields lie.
            jo = kimenet->Ir(szoveg.Adat(), szoveg.Hossz());
            szoveg.Levag(0);
            for (int o = 0; o < oszlopok && jo; ++o) {
                jo = (o == 0 || kimenet->Ir(",", 1)) &&
                     CsvNyelo::NagyCella(*kimenet, cellak.Cella(o));
            }
            jo = jo && kimenet->SorVege();
            return jo;
        }
        for (int o = 0; o < oszlopok; ++o) {
            if (o > 0) szoveg.Hozzaad(',');
            CsvCella(szoveg, cellak.Cella(o));
        }
        if (oszlopok == 1 && cellak.Cella(0).empty()) szoveg.Hozzaad("\"\"", 2);
        szoveg.Hozzaad('\n');
        if (szoveg.Hossz() < CsvNyelo::DARAB) return true;
        jo = kimenet->Ir(szoveg.Adat(), szoveg.Hossz());
        szoveg.Levag(0);
        return jo;
    });
    if (!jo || !kimenet->Ir(szoveg.Adat(), szoveg.Hossz())) IrasiHiba();
    return hiba;
}

void CsvIro::Lezar() {
    if (!kimenet->Lezar()) IrasiHiba();
    if (!fajl.Lezar()) {
        Vegzetes("", "cannot finish the output file \"" + fajl.Nev() +
                         "\": " + RendszerOka(fajl.Hibakod()) +
                         "; an existing file of that name was left as it was");
    }
}
