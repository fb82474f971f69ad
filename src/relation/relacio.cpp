// Loading the input file into a Relacio, and finding a loaded table by name.
#include "relation/relacio.h"

#include <utility>

#include "relation/betolto.h"
#include "relation/hiba_reszletek.h"
#include "relation/join_terv.h"
#include "relation/uzenetek.h"
#include "rendszer/bemeneti_fajl.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/vegzetes.h"

namespace {

[[noreturn]] void OlvasasiHiba(const BemenetiFajl& fajl) {
    Vegzetes(FAJL_MEGNYITAS_HIBA,
             "cannot read the input file \"" + fajl.Nev() + "\": " + RendszerOka(fajl.Hibakod()));
}

void Beolvas(BemenetiFajl& fajl, BajtTar& cel) {
    if (!fajl.Beolvas(cel)) OlvasasiHiba(fajl);
}

}  // namespace

Relacio::Relacio(const std::string& fajlnev) {
    BemenetiFajl fajl;
    if (!fajl.Megnyit(fajlnev)) {
        Vegzetes(FAJL_MEGNYITAS_HIBA,
                 "cannot open the input file \"" + fajlnev + "\": " + RendszerOka(fajl.Hibakod()));
    }
    Beolvas(fajl, bemenet);
    BemenetbolBetolt();
}

Relacio::Relacio(BemenetiFajl& fajl, KimenetiFajl* masolat) : masolat(masolat) {
    if (masolat == nullptr) {
        Beolvas(fajl, bemenet);
        BemenetbolBetolt();
        return;
    }
    // The input goes into the output file as it is read; the bytes are not
    // kept here.
    fajl.MasolatotBeallit(masolat);
    Betolto betolto(&BemenetiFajl::Darab, &fajl, fajl.Meret());
    Betolt(betolto);
    if (fajl.Hibas()) OlvasasiHiba(fajl);
}

Relacio::Relacio(std::istream& forras) {
    constexpr std::size_t kDarab = std::size_t(1) << 16;
    while (true) {
        const std::streamsize kapott =
            forras.rdbuf()->sgetn(bemenet.Hely(kDarab), static_cast<std::streamsize>(kDarab));
        if (kapott <= 0) break;
        bemenet.Hozzaszamol(static_cast<std::size_t>(kapott));
    }
    BemenetbolBetolt();
}

void Relacio::BemenetbolBetolt() {
    Betolto betolto(bemenet.Adat(), bemenet.Hossz());
    Betolt(betolto);
}

const BajtTar& Relacio::BemenetBajtjai() const {
    if (masolat == nullptr || masolatBetoltve) return bemenet;
    // Only an error report asks for them: read the copy back from the output.
    masolatBetoltve = true;
    constexpr std::size_t kDarab = std::size_t(1) << 16;
    while (true) {
        const long long kapott =
            masolat->Visszaolvas(masolatBajtok.Hossz(), masolatBajtok.Hely(kDarab), kDarab);
        if (kapott <= 0) break;
        masolatBajtok.Hozzaszamol(static_cast<std::size_t>(kapott));
    }
    return masolatBajtok;
}

Relacio::~Relacio() = default;

void Relacio::Betolt(Betolto& betolto) {
    if (!betolto.FejlecetOlvas(joinTablak)) {
        const BajtTar& bajtok = BemenetBajtjai();
        Vegzetes(HELYTELEN_JOIN, HibaReszletek(bajtok.Adat(), bajtok.Hossz()).JoinFejlec());
    }
    while (true) {
        Tabla tabla;
        if (!betolto.KovetkezoTabla(tabla)) break;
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
