// Writing the output file: a copy of the input followed by the last table,
// everything echoed to standard output.
#include <iostream>

#include "relation/fajlok.h"
#include "relation/join_terv.h"
#include "relation/relacio.h"
#include "relation/szoveg_olvaso.h"
#include "relation/uzenetek.h"
#include "relation/vegzetes.h"

namespace {

// Sends text to the output file and to standard output in large pieces. Each
// piece reaches the file before the console, so a failed write ends the run
// before that piece is echoed.
class KettosKimenet {
  public:
    explicit KettosKimenet(std::ostream& fajl) : fajl(fajl) { puffer.reserve(KORLAT + 4096); }
    KettosKimenet(const KettosKimenet&) = delete;
    KettosKimenet& operator=(const KettosKimenet&) = delete;

    std::string& Puffer() { return puffer; }
    // Writes the buffer out once it is large enough.
    void Talan() {
        if (puffer.size() >= KORLAT) Kiir();
    }
    void Kiir() {
        fajl.write(puffer.data(), static_cast<std::streamsize>(puffer.size()));
        fajl.flush();
        if (!fajl) Vegzetes(FAJL_IRAS_HIBA);
        std::cout.write(puffer.data(), static_cast<std::streamsize>(puffer.size()));
        puffer.clear();
    }

  private:
    static constexpr std::size_t KORLAT = 1 << 16;
    std::ostream& fajl;
    std::string puffer;
};

}  // namespace

void Relacio::EredmenytFajlbaIr(const std::string& bemenetNev, const std::string& kimenetNev) {
    const int utolso = tablakSzama - 1;
    if (!fuggoTerv && utolso >= 0) TablatEllenoriz(utolso, false);

    std::ifstream be;
    if (!OlvasasraNyit(be, bemenetNev)) Vegzetes(FAJL_MEGNYITAS_HIBA);
    std::ofstream ki(kimenetNev, std::ios::out | std::ios::trunc);
    if (!ki.is_open()) Vegzetes(FAJL_MEGNYITAS_HIBA);

    KettosKimenet kimenet(ki);
    SzovegOlvaso olvaso(be.rdbuf());
    std::string& puffer = kimenet.Puffer();
    char darab[1 << 16];
    while (std::size_t n = olvaso.Olvas(darab, sizeof darab)) {
        puffer.append(darab, n);
        kimenet.Kiir();
    }
    puffer += '\n';

    if (fuggoTerv) {
        // The pending result of the join, row by row: A's cells, then B's kept cells.
        puffer += FejlecSzoveg("result", eredmenyAttribok, eredmenyTipusok);
        puffer += '\n';
        const JoinTerv& terv = *fuggoTerv;
        const Tabla& a = terv.A();
        std::string sorA;
        for (int sor = 0; sor < a.getSorokSzama(); ++sor) {
            int sorB = terv.ElsoB(sor);
            if (sorB < 0 || terv.Eltunik(sor)) continue;
            sorA.clear();
            for (int oszlop = 0; oszlop < a.getOszlopokSzama(); ++oszlop) {
                sorA += a.Cella(sor, oszlop);
                sorA += ' ';
            }
            for (; sorB >= 0; sorB = terv.KovetkezoB(sorB)) {
                puffer += sorA;
                terv.MaradekSzoveg(sorB, puffer);
                puffer += '\n';
                kimenet.Talan();
            }
        }
    } else if (utolso >= 0) {
        const Tabla& tabla = tablak.LekerdezRef(utolso);
        puffer += FejlecSzoveg(tabla.getNev(), tabla.Attrib(), tabla.getTipus());
        puffer += '\n';
        for (int sor = 0; sor < tabla.getSorokSzama(); ++sor) {
            for (int oszlop = 0; oszlop < tabla.getOszlopokSzama(); ++oszlop) {
                puffer += tabla.Cella(sor, oszlop);
                puffer += ' ';
            }
            puffer += '\n';
            kimenet.Talan();
        }
    }
    kimenet.Kiir();
    be.close();
    ki.close();
    if (ki.fail()) Vegzetes(FAJL_IRAS_HIBA);
}
