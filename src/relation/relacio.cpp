// Loading the input file into a Relacio, and finding a loaded table by name.
#include "relation/relacio.h"

#include <utility>

#include "relation/betolto.h"
#include "relation/hiba_reszletek.h"
#include "rendszer/bemeneti_fajl.h"
#include "relation/join_terv.h"
#include "relation/uzenetek.h"
#include "rendszer/vegzetes.h"

namespace {

void Beolvas(BemenetiFajl& fajl, Bajtok& cel) {
    if (!fajl.Beolvas(cel)) {
        Vegzetes(FAJL_MEGNYITAS_HIBA, "cannot read the input file \"" + fajl.Nev() +
                                          "\": " + RendszerOka(fajl.Hibakod()));
    }
}

}  // namespace

Relacio::Relacio(const std::string& fajlnev) : bemenetNeve(fajlnev) {
    BemenetiFajl fajl;
    if (!fajl.Megnyit(fajlnev)) {
        Vegzetes(FAJL_MEGNYITAS_HIBA, "cannot open the input file \"" + fajlnev +
                                          "\": " + RendszerOka(fajl.Hibakod()));
    }
    Beolvas(fajl, bemenet);
    Betolt();
}

Relacio::Relacio(BemenetiFajl& fajl) : bemenetNeve(fajl.Nev()) {
    Beolvas(fajl, bemenet);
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
    if (!betolto.FejlecetOlvas(joinTablak)) {
        Vegzetes(HELYTELEN_JOIN, HibaReszletek(bemenet.Adat(), bemenet.Hossz()).JoinFejlec());
    }
    std::string szoveg;
    while (betolto.KovetkezoTabla(szoveg)) {
        Tabla tabla;
        tabla.TablatKeszit(szoveg);
        if (szoveg.capacity() > (std::size_t(1) << 20)) std::string().swap(szoveg);
        tablak.Betesz(std::move(tabla));
        ++tablakSzama;
    }
    bemenetiTablak = tablakSzama;
    for (int i = 0; i < tablakSzama; ++i) nevIndex.Betesz(&tablak.LekerdezRef(i).NevSzoveg(), i);
}

int Relacio::TablaSzam(const std::string& nev) const {
    // Every table after the input's is a result of the join, named "result",
    // and only the last of them is kept: it is the last match of that name.
    if (tablakSzama > bemenetiTablak && nev == "result") return tablakSzama - 1;
    const int* talalat = nevIndex.Keres(nev);
    return talalat == nullptr ? -100 : *talalat;
}
