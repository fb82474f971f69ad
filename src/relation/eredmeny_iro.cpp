// Writing the output file: a copy of the input followed by the last table,
// everything echoed to standard output.
#include "relation/eredmeny_iro.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <memory>
#include <string_view>

#include "containers/rovid_futam.h"
#include "relation/hiba_reszletek.h"
#include "relation/join_terv.h"
#include "relation/kulso_menet.h"
#include "relation/sor_forras.h"
#include "relation/uzenetek.h"
#include "rendszer/atmeneti_fajl.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/haladas.h"
#include "rendszer/hatter_iras.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/vegzetes.h"
#include "table/tabla.h"

namespace {

// The progress line's phases: the input's copy in bytes, then the result by
// the rows of the table whose order it follows (the left-hand table of the
// last pass, or the one table written), with the bytes written beside them.
const char* const MASOLAT_IRASA = "writing the input's copy";
const char* const EREDMENY_IRASA = "writing the result";

// Tells the progress line, every 16,384 rows, where the result stands.
struct SorHaladas {
    std::uint64_t sorok;
    void operator()(int sor) const {
        if ((sor & 0x3FFF) == 0) Haladas(EREDMENY_IRASA, std::uint64_t(sor), sorok, "rows");
    }
};

}  // namespace

// Sends text to the output file and to standard output in large pieces. Each
// piece reaches the file before the console, so a failed write ends the run
// before that piece is echoed. A piece too long for the buffer (a long cell,
// the input's copy) goes out from where it lies. Once the console cannot be
// written (a closed pipe), the echo stops and the file is still completed.
// Where the file is the console's own (/dev/stdout), there is no echo: the
// text is there once. A full buffer is written in the background while the
// other one fills.
class KettosKimenet {
  public:
    explicit KettosKimenet(KimenetiFajl& fajl)
        : fajl(fajl),
          pufferek(new char[2 * KAPACITAS]),
          puffer(pufferek.get()),
          hatter(&KettosKimenet::Kiiro, this) {}
    KettosKimenet(const KettosKimenet&) = delete;
    KettosKimenet& operator=(const KettosKimenet&) = delete;

    // Adds a piece of a line; a long one goes out at once, from where it lies.
    void Ir(const char* adat, std::size_t hossz) {
        if (hossz >= HATAR) {
            Kiir();
            // The piece may not outlive this call: it is written before the return.
            if (!hatter.Atad(adat, hossz) || !hatter.Var()) IrasiHiba();
            return;
        }
        if (hossz > KAPACITAS - meret) Kiir();
        if (hossz > 0) std::memcpy(puffer + meret, adat, hossz);
        meret += hossz;
    }
    void Ir(std::string_view szoveg) { Ir(szoveg.data(), szoveg.size()); }
    // Adds a piece of a line; a short one is copied by a few moves that stay
    // inside it, without a call.
    void Resz(std::string_view resz) {
        const std::size_t n = resz.size();
        if (n > 32 || KAPACITAS - meret <= 32) {
            Ir(resz);
            return;
        }
        RovidatMasol(puffer + meret, resz.data(), n);
        meret += n;
    }
    // Adds a cell and the space after it.
    void Cella(std::string_view cella) {
        Resz(cella);
        Ir(' ');
    }
    // Ends a line whose line feed was added with its last piece.
    void SorKesz() {
        if (meret >= HATAR) Kiir();
    }
    void Ir(char c) {
        if (meret == KAPACITAS) Kiir();
        puffer[meret++] = c;
    }
    // Ends a line.
    void SorVege() {
        Ir('\n');
        if (meret >= HATAR) Kiir();
    }
    // Hands the buffer to the background and goes on in the other one.
    void Kiir() {
        if (meret == 0) return;
        irt += meret;
        HaladasBajtjai(irt);
        if (!hatter.Atad(puffer, meret)) IrasiHiba();
        puffer = puffer == pufferek.get() ? pufferek.get() + KAPACITAS : pufferek.get();
        meret = 0;
    }
    // Writes what is left and waits until everything is written.
    void Befejez() {
        Kiir();
        if (!hatter.Var()) IrasiHiba();
    }
    // The same, and no thread is left: the output is complete.
    void Lezar() {
        Befejez();
        hatter.Leallit();
    }

    // The file already holds the input's copy, `osszes` bytes: it is read
    // back for the console alone. A write of the copy that failed ends the
    // run here.
    void MasolatotVisszhangoz(std::uint64_t osszes) {
        if (fajl.Hibas()) IrasiHiba();
        Befejez();
        std::uint64_t honnan = 0;
        while (true) {
            const long long kapott = fajl.Visszaolvas(honnan, puffer, KAPACITAS);
            if (kapott < 0) IrasiHiba();
            if (kapott == 0) break;
            honnan += static_cast<std::uint64_t>(kapott);
            Haladas(MASOLAT_IRASA, honnan, osszes, "bytes");
            if (std::cout) std::cout.write(puffer, static_cast<std::streamsize>(kapott));
        }
    }

  private:
    // Pieces go out at HATAR bytes or more; the buffer holds twice that, so
    // a piece shorter than HATAR always fits after a flush.
    static constexpr std::size_t HATAR = 1 << 19;
    static constexpr std::size_t KAPACITAS = 2 * HATAR;

    [[noreturn]] void IrasiHiba() {
        hatter.Leallit();
        KimenetIrasiHiba(fajl);
    }

    // One piece to the file, then to the console (in the background).
    static bool Kiiro(void* cel, const char* adat, std::size_t hossz) {
        KettosKimenet& k = *static_cast<KettosKimenet*>(cel);
        if (!k.fajl.Ir(adat, hossz)) return false;
        if (std::cout && !k.fajl.Konzol())
            std::cout.write(adat, static_cast<std::streamsize>(hossz));
        return true;
    }

    KimenetiFajl& fajl;
    std::unique_ptr<char[]> pufferek;  // two buffers of KAPACITAS
    char* puffer;                      // the one being filled
    std::size_t meret = 0;
    std::uint64_t irt = 0;  // bytes handed on so far
    HatterIras hatter;
};

namespace {

// B's kept cells of every group of partners, as the output shows them (each
// cell followed by a space, each partner by a line feed), put together once,
// the first time an A row pairs with the group: worth it when B's rows pair
// several times.
class CsoportSzovegek {
  public:
    explicit CsoportSzovegek(const JoinTerv& terv) : terv(terv) {
        const int sorokB = terv.B().getSorokSzama();
        elso.reset(new int[std::size_t(sorokB) + 1]);
        for (int i = 0; i <= sorokB; ++i) elso[i] = -1;
        vegek.reset(new std::size_t[std::size_t(sorokB) + 1]);
        darab.reset(new int[std::size_t(sorokB) + 1]);
    }
    // The text of the partners of the group that begins at B row `csoport`:
    // partner i ends at Vegek(csoport)[i], and the first begins at Kezdet(csoport).
    void Keszit(int csoport) {
        if (elso[csoport] >= 0) return;
        elso[csoport] = helyek;
        for (int sorB = csoport; sorB >= 0; sorB = terv.KovetkezoB(sorB)) {
            for (int k = 0; k < terv.MaradoB(); ++k) {
                szoveg += terv.CellaB(sorB, k);
                szoveg += ' ';
            }
            szoveg += '\n';
            vegek[helyek++] = szoveg.size();
        }
        darab[csoport] = helyek - elso[csoport];
    }
    const char* Szoveg() const { return szoveg.data(); }
    std::size_t Kezdet(int csoport) const {
        return elso[csoport] == 0 ? 0 : vegek[elso[csoport] - 1];
    }
    const std::size_t* Vegek(int csoport) const { return vegek.get() + elso[csoport]; }
    int Darab(int csoport) const { return darab[csoport]; }

  private:
    const JoinTerv& terv;
    std::string szoveg;
    std::unique_ptr<int[]> elso;  // per group, by its first row: its first partner's slot
    std::unique_ptr<std::size_t[]> vegek;
    std::unique_ptr<int[]> darab;
    int helyek = 0;
};

// The pending pass's rows: A's cells, then B's kept cells.
void TervSorai(KettosKimenet& kimenet, const JoinTerv& terv) {
    const Tabla& a = terv.A();
    const int oszlopokA = a.getOszlopokSzama();
    const int marado = terv.MaradoB();
    const SorHaladas haladas{std::uint64_t(a.getSorokSzama())};
    if (!terv.TobbszorosPartnerek()) {
        terv.Parok(false, [&](int sorA, int sorB) {
            haladas(sorA);
            for (int oszlop = 0; oszlop < oszlopokA; ++oszlop) kimenet.Cella(a.Ertek(sorA, oszlop));
            for (int k = 0; k < marado; ++k) kimenet.Cella(terv.CellaB(sorB, k));
            kimenet.SorVege();
        });
        return;
    }
    // B's rows come out several times each: their text is put together
    // once per group, and A's part once per A row.
    CsoportSzovegek csoportok(terv);
    std::string reszA;
    terv.ASorok<false>(false, [&](int sorA, int csoport, bool) {
        haladas(sorA);
        csoportok.Keszit(csoport);
        reszA.clear();
        for (int oszlop = 0; oszlop < oszlopokA; ++oszlop) {
            reszA += a.Ertek(sorA, oszlop);
            reszA += ' ';
        }
        std::size_t kezdet = csoportok.Kezdet(csoport);
        const std::size_t* vegek = csoportok.Vegek(csoport);
        for (int i = 0; i < csoportok.Darab(csoport); ++i) {
            kimenet.Resz(reszA);
            kimenet.Resz(std::string_view(csoportok.Szoveg() + kezdet, vegek[i] - kezdet));
            kimenet.SorKesz();
            kezdet = vegek[i];
        }
    });
}

}  // namespace

void KimenetIrasiHiba(const KimenetiFajl& fajl) {
    Vegzetes(FAJL_IRAS_HIBA,
             "cannot write the output file \"" + fajl.Nev() + "\": " + RendszerOka(fajl.Hibakod()) +
                 (fajl.Kozvetlen() ? "" : "; an existing file of that name was left as it was"));
}

EredmenyIro::EredmenyIro(const std::string& kimenetNev, const BemenetBajtjai& bemenet,
                         KimenetiFajl* megnyitott)
    : nev(kimenetNev) {
    // The output that already holds the input's copy, one opened already,
    // or a new one.
    KimenetiFajl* masolat = bemenet.Masolat();
    const bool eldolt = masolat == nullptr && megnyitott != nullptr && megnyitott->Eldolt();
    ki = masolat != nullptr ? masolat : eldolt ? megnyitott : &sajat;
    if (masolat == nullptr && !(eldolt ? ki->Nyitva() : ki->Megnyit(kimenetNev))) {
        Vegzetes(FAJL_MEGNYITAS_HIBA,
                 "cannot create the output file \"" + kimenetNev +
                     "\": " + RendszerOka(ki->Hibakod()) +
                     (ki->Rendszerben() ? " (natjoin creates no file in /dev or /proc)" : ""));
    }
    kimenet.reset(new KettosKimenet(*ki));
    if (masolat != nullptr) {
        kimenet->MasolatotVisszhangoz(bemenet.Hossz());
    } else {
        // Held in memory or in a file of the run's own: copied piece by piece.
        BemenetBajtjai::Olvaso olvaso(bemenet);
        const char* eleje;
        std::size_t hossz;
        std::uint64_t irt = 0;
        while (BemenetBajtjai::Olvaso::Darab(&olvaso, &eleje, &hossz)) {
            kimenet->Ir(eleje, hossz);
            irt += hossz;
            Haladas(MASOLAT_IRASA, irt, bemenet.Hossz(), "bytes");
        }
        if (olvaso.Hibas() || !bemenet.Megvan()) BemenetOlvasasiHiba(bemenet);
    }
    kimenet->SorVege();
}

EredmenyIro::~EredmenyIro() = default;

void EredmenyIro::Fejlec(const std::string& sor) {
    kimenet->Ir(sor);
    kimenet->SorVege();
}

void EredmenyIro::TervetIr(const JoinTerv& terv) { TervSorai(*kimenet, terv); }

void EredmenyIro::KulsotIr(KulsoMenet& menet, int oszlopokA, int marado) {
    KettosKimenet& k = *kimenet;
    menet.Futtat(
        [&](const auto& a, const auto& b) {
            for (int o = 0; o < oszlopokA; ++o) k.Cella(a.Cella(o));
            for (int o = 0; o < marado; ++o) k.Cella(b.Cella(o));
            k.SorVege();
        },
        EREDMENY_IRASA);
}

void EredmenyIro::TablatIr(const SorForras& forras, int oszlopok) {
    KettosKimenet& k = *kimenet;
    const SorHaladas haladas{std::uint64_t(forras.Sorok())};
    const bool olvasott = forras.Bejar([&](int sor, const auto& cellak) {
        haladas(sor);
        for (int o = 0; o < oszlopok; ++o) k.Cella(cellak.Cella(o));
        k.SorVege();
    });
    if (!olvasott) forras.OlvasasiHiba();
}

void EredmenyIro::Lezar() {
    kimenet->Lezar();
    // The console has the whole output before the file is put in place: a
    // signal after that ends the run at once, as a success.
    std::cout.flush();
    if (!ki->Lezar()) {
        Vegzetes(FAJL_IRAS_HIBA, "cannot finish the output file \"" + nev +
                                     "\": " + RendszerOka(ki->Hibakod()) +
                                     "; an existing file of that name was left as it was");
    }
}
