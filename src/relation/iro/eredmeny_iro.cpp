// Writing the output file: a copy of the input followed by the last table,
// everything echoed to standard output.
#include "relation/iro/eredmeny_iro.h"

#include <iostream>

#include "relation/diagnosztika/hiba_reszletek.h"
#include "relation/diagnosztika/uzenetek.h"
#include "relation/join/sor_forras.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/haladas.h"
#include "rendszer/vegzetes.h"

EredmenyIro::EredmenyIro(const std::string& kimenetNev, const BemenetBajtjai& bemenet,
                         const Keret& keret, KimenetiFajl* megnyitott)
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
        if (!kimenet->MasolatotVisszhangoz(bemenet.Hossz())) IrasiHiba();
    } else {
        // Held in memory or in a file of the run's own: copied piece by piece.
        BemenetBajtjai::Olvaso olvaso(bemenet);
        const char* eleje;
        std::size_t hossz;
        std::uint64_t irt = 0;
        while (BemenetBajtjai::Olvaso::Darab(&olvaso, &eleje, &hossz)) {
            if (!kimenet->Ir(eleje, hossz)) IrasiHiba();
            irt += hossz;
            Haladas(MASOLAT_IRASA, irt, bemenet.Hossz(), "bytes");
        }
        if (olvaso.Hibas() || !bemenet.Megvan()) BemenetOlvasasiHiba(bemenet, keret);
    }
    if (!kimenet->SorVege()) IrasiHiba();
}

EredmenyIro::~EredmenyIro() = default;

void EredmenyIro::IrasiHiba() {
    kimenet->Lezar();
    KimenetIrasiHiba(*ki);
}

void EredmenyIro::Fejlec(const std::string& sor) {
    if (!kimenet->Ir(sor) || !kimenet->SorVege()) IrasiHiba();
}

MenetHiba EredmenyIro::TablatIr(const SorForras& forras, int oszlopok) {
    bool irva = true;
    const MenetHiba hiba = TablaSorait<SajatForma>(*kimenet, forras, oszlopok, irva);
    if (!irva) IrasiHiba();
    return hiba;
}

void EredmenyIro::Lezar() {
    if (!kimenet->Lezar()) KimenetIrasiHiba(*ki);
    // The console has the whole output before the file is put in place: a
    // signal after that ends the run at once, as a success.
    std::cout.flush();
    if (!ki->Lezar()) {
        const std::string mit = ki->LemezreIrasHibas()
                                    ? "cannot write the output file \"" + nev + "\" to the disk: "
                                    : "cannot finish the output file \"" + nev + "\": ";
        Vegzetes(FAJL_IRAS_HIBA, mit + RendszerOka(ki->Hibakod()) +
                                     "; an existing file of that name was left as it was");
    }
    if (ki->MappaHibakod() != 0) {
        Figyelmeztet("the output file \"" + nev +
                     "\" is in place, but its folder could not be flushed to the disk: " +
                     RendszerOka(ki->MappaHibakod()) +
                     "; after a power cut the folder may still hold the old file");
    }
}
