// Loading the input file into a Relacio, and finding a loaded table by name.
#include "relation/relacio.h"

#include <utility>

#include "relation/betolto.h"
#include "relation/fajlok.h"
#include "relation/join_terv.h"
#include "relation/uzenetek.h"
#include "relation/vegzetes.h"

Relacio::Relacio(const std::string& fajlnev) {
    if (!OlvasasraNyit(bemenet, fajlnev)) Vegzetes(FAJL_MEGNYITAS_HIBA);
    Betolt(bemenet.rdbuf(), FajlMeret(fajlnev));
    bemenet.close();
}

Relacio::Relacio(std::istream& forras) { Betolt(forras.rdbuf(), 0); }

Relacio::~Relacio() = default;

void Relacio::Betolt(std::streambuf* forras, std::size_t meret) {
    Betolto betolto(forras, meret);
    if (!betolto.FejlecetOlvas(joinTablak)) Vegzetes(HELYTELEN_JOIN);
    std::string szoveg;
    while (betolto.KovetkezoTabla(szoveg)) {
        Tabla tabla;
        tabla.TablatKeszit(szoveg);
        if (szoveg.capacity() > (std::size_t(1) << 20)) std::string().swap(szoveg);
        tablak.Betesz(std::move(tabla));
        ++tablakSzama;
    }
}

int Relacio::TablaSzam(const std::string& nev) const {
    int talalat = -100;
    for (int i = 0; i < tablakSzama; ++i) {
        if (tablak.LekerdezRef(i).getNev() == nev) talalat = i;
    }
    return talalat;
}
