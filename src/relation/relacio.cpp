// Loading the input file into a Relacio, and finding a loaded table by name.
#include "relation/relacio.h"

#include <utility>

#include "relation/betolto.h"
#include "rendszer/bemeneti_fajl.h"
#include "relation/join_terv.h"
#include "relation/uzenetek.h"
#include "rendszer/vegzetes.h"

Relacio::Relacio(const std::string& fajlnev) {
    BemenetiFajl fajl;
    if (!fajl.Megnyit(fajlnev)) Vegzetes(FAJL_MEGNYITAS_HIBA);
    if (!fajl.Beolvas(bemenet)) Vegzetes(FAJL_MEGNYITAS_HIBA);
    Betolt();
}

Relacio::Relacio(BemenetiFajl& fajl) {
    if (!fajl.Beolvas(bemenet)) Vegzetes(FAJL_MEGNYITAS_HIBA);
    Betolt();
}

Relacio::Relacio(std::istream& forras) {
    constexpr std::size_t kDarab = std::size_t(1) << 16;
    while (true) {
        const std::streamsize kapott =
            forras.rdbuf()->sgetn(bemenet.Hely(kDarab), static_cast<std::streamsize>(kDarab));
        if (kapott <= 0) break;
        bemenet.Hozzaad(static_cast<std::size_t>(kapott));
    }
    Betolt();
}

Relacio::~Relacio() = default;

void Relacio::Betolt() {
    Betolto betolto(bemenet.Adat(), bemenet.Hossz());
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
