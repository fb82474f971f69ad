// Writing the output file: a copy of the input followed by the last table,
// everything echoed to standard output.
#include <cstring>
#include <iostream>
#include <memory>
#include <string_view>

#include "relation/join_terv.h"
#include "relation/relacio.h"
#include "relation/uzenetek.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/szoveg_mod.h"
#include "rendszer/vegzetes.h"

namespace {

// Sends text to the output file and to standard output in large pieces. Each
// piece reaches the file before the console, so a failed write ends the run
// before that piece is echoed. A piece too long for the buffer (a long cell,
// the input's copy) goes out from where it lies. Once the console cannot be
// written (a closed pipe), the echo stops and the file is still completed.
class KettosKimenet {
  public:
    explicit KettosKimenet(KimenetiFajl& fajl) : fajl(fajl), puffer(new char[KAPACITAS]) {}
    KettosKimenet(const KettosKimenet&) = delete;
    KettosKimenet& operator=(const KettosKimenet&) = delete;

    // Adds a piece of a line; a long one goes out at once, from where it lies.
    void Ir(const char* adat, std::size_t hossz) {
        if (hossz >= KORLAT) {
            Kiir();
            Kuld(adat, hossz);
            return;
        }
        if (hossz > KAPACITAS - meret) Kiir();
        std::memcpy(puffer.get() + meret, adat, hossz);
        meret += hossz;
    }
    void Ir(std::string_view szoveg) { Ir(szoveg.data(), szoveg.size()); }
    // Adds a cell and the space after it.
    void Cella(std::string_view cella) {
        if (cella.size() < KAPACITAS - meret) {
            std::memcpy(puffer.get() + meret, cella.data(), cella.size());
            meret += cella.size();
            puffer[meret++] = ' ';
            return;
        }
        Ir(cella);
        Ir(' ');
    }
    void Ir(char c) {
        if (meret == KAPACITAS) Kiir();
        puffer[meret++] = c;
    }
    // Ends a line.
    void SorVege() {
        Ir('\n');
        if (meret >= KORLAT) Kiir();
    }
    void Kiir() {
        Kuld(puffer.get(), meret);
        meret = 0;
    }

    // The file already holds the input's copy: it is read back for the
    // console alone. A write of the copy that failed ends the run here.
    void MasolatotVisszhangoz() {
        if (fajl.Hibas()) IrasiHiba();
        Kiir();
        std::size_t honnan = 0;
        while (true) {
            const long long kapott = fajl.Visszaolvas(honnan, puffer.get(), KAPACITAS);
            if (kapott < 0) IrasiHiba();
            if (kapott == 0) break;
            honnan += static_cast<std::size_t>(kapott);
            if (std::cout) std::cout.write(puffer.get(), static_cast<std::streamsize>(kapott));
        }
    }

  private:
    // Pieces go out at KORLAT bytes or more; the buffer holds twice that, so
    // a piece shorter than KORLAT always fits after a flush.
    static constexpr std::size_t KORLAT = 1 << 16;
    static constexpr std::size_t KAPACITAS = 2 * KORLAT;

    [[noreturn]] void IrasiHiba() {
        Vegzetes(FAJL_IRAS_HIBA, "cannot write the output file \"" + fajl.Nev() +
                                     "\": " + RendszerOka(fajl.Hibakod()) +
                                     (fajl.Kozvetlen() ? ""
                                                       : "; an existing file of that name "
                                                         "was left as it was"));
    }

    void Kuld(const char* adat, std::size_t hossz) {
        if (hossz == 0) return;
        if (!fajl.Ir(adat, hossz)) IrasiHiba();
        if (std::cout) std::cout.write(adat, static_cast<std::streamsize>(hossz));
    }

    KimenetiFajl& fajl;
    std::unique_ptr<char[]> puffer;
    std::size_t meret = 0;
};

}  // namespace

void Relacio::EredmenytFajlbaIr(const std::string& bemenetNev, const std::string& kimenetNev) {
    (void)bemenetNev;
    const int utolso = tablakSzama - 1;
    if (!fuggoTerv && utolso >= 0) TablatEllenoriz(utolso, false);

    // The output that already holds the input's copy, or a new one.
    KimenetiFajl sajat;
    KimenetiFajl& ki = masolat != nullptr ? *masolat : sajat;
    if (masolat == nullptr && !ki.Megnyit(kimenetNev)) {
        Vegzetes(FAJL_MEGNYITAS_HIBA, "cannot create the output file \"" + kimenetNev +
                                          "\": " + RendszerOka(ki.Hibakod()));
    }

    KettosKimenet kimenet(ki);
    if (masolat != nullptr) {
        kimenet.MasolatotVisszhangoz();
    } else {
        auto ir = [&kimenet](const char* adat, std::size_t hossz) { kimenet.Ir(adat, hossz); };
        SzovegMod szovegMod;
        szovegMod.Darab(bemenet.Adat(), bemenet.Hossz(), ir);
        szovegMod.Vege(ir);
    }
    kimenet.SorVege();

    if (fuggoTerv) {
        // The pending result of the join, row by row: A's cells, then B's kept cells.
        kimenet.Ir(FejlecSzoveg("result", eredmenyAttribok, eredmenyTipusok));
        kimenet.SorVege();
        const JoinTerv& terv = *fuggoTerv;
        const Tabla& a = terv.A();
        const int oszlopokA = a.getOszlopokSzama();
        const int marado = terv.MaradoB();
        terv.EredmenySorok([&](int sorA, int sorB) {
            for (int oszlop = 0; oszlop < oszlopokA; ++oszlop) kimenet.Cella(a.Ertek(sorA, oszlop));
            for (int k = 0; k < marado; ++k) kimenet.Cella(terv.CellaB(sorB, k));
            kimenet.SorVege();
        });
    } else if (utolso >= 0) {
        const Tabla& tabla = tablak.LekerdezRef(utolso);
        kimenet.Ir(FejlecSzoveg(tabla.getNev(), tabla.Attrib(), tabla.getTipus()));
        kimenet.SorVege();
        for (int sor = 0; sor < tabla.getSorokSzama(); ++sor) {
            for (int oszlop = 0; oszlop < tabla.getOszlopokSzama(); ++oszlop) {
                kimenet.Cella(tabla.Cella(sor, oszlop));
            }
            kimenet.SorVege();
        }
    }
    kimenet.Kiir();
    if (!ki.Lezar()) {
        Vegzetes(FAJL_IRAS_HIBA, "cannot finish the output file \"" + kimenetNev +
                                     "\": " + RendszerOka(ki.Hibakod()) +
                                     "; an existing file of that name was left as it was");
    }
}
