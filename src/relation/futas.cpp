#include "relation/futas.h"

#include <cstdlib>

#include "relation/betoltes/kodolas.h"
#include "relation/diagnosztika/hiba_reszletek.h"
#include "relation/diagnosztika/uzenetek.h"
#include "relation/relacio.h"
#include "rendszer/atmeneti_fajl.h"
#include "rendszer/bemeneti_fajl.h"
#include "rendszer/haladas.h"
#include "rendszer/keret.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/memoria.h"
#include "rendszer/szalak.h"
#include "rendszer/vegzetes.h"

void Futtat(const std::string& bemenetNev, const std::string& kimenetNev, bool alapertelmezett) {
    FigyelmeztetesekTorlese();  // of an earlier run in this process
    // The output is compared with the file actually opened, before a byte of
    // it is read; a name that cannot be told apart from the input is refused.
    std::string valtozoHiba;
    if (!MemoriaValtozotOlvas(valtozoHiba)) Vegzetes(PARAMETERHIBA, valtozoHiba);
    if (!SzalValtozotOlvas(valtozoHiba)) Vegzetes(PARAMETERHIBA, valtozoHiba);
    KeretVagas vagas;
    if (KeretVagva(vagas)) {
        Figyelmeztet("NATJOIN_MEMORY=\"" + std::string(std::getenv("NATJOIN_MEMORY")) +
                     "\" is more than " + vagas.mi + " of " + MeretSzoveg(vagas.korlat) +
                     " allows: the memory budget is " + MeretSzoveg(TeljesMemoriaKeret()) +
                     ", half of that limit");
    }
    FazistBeallit("loading the input");
    AtmenetiMappaBeallit(kimenetNev);
    HaladastKezd();
    // A name of a descriptor is taken first, before the input or any file of
    // the run's own could take a closed descriptor's number.
    KimenetiFajl kimenet;
    kimenet.LeiroNevetNyit(kimenetNev);
    BemenetiFajl bemenet;
    if (!bemenet.Megnyit(bemenetNev)) {
        Vegzetes(FAJL_MEGNYITAS_HIBA,
                 "cannot open the input file \"" + bemenetNev +
                     "\": " + RendszerOka(bemenet.Hibakod()) +
                     (alapertelmezett ? " (no input was named, so the default input1k_eredeti.txt "
                                        "was looked for in the current folder)"
                                      : ""));
    }
    const Azonossag azonossag = bemenet.KimenetHozMer(kimenetNev);
    if (azonossag == Azonossag::AZONOS) {
        Vegzetes(AZONOS_FAJLOK, "the output file \"" + kimenetNev + "\" is the input file \"" +
                                    bemenetNev + "\"; writing it would destroy the input");
    }
    if (azonossag == Azonossag::NEM_TUDNI) {
        Vegzetes(AZONOS_FAJLOK, "cannot tell whether the output file \"" + kimenetNev +
                                    "\" is the input file \"" + bemenetNev +
                                    "\" (the system cannot describe it), so it is not written");
    }

    // Where the output goes through a temporary file, the input's copy is
    // written into it while the input is read. Where it cannot be created
    // yet, the input is held in memory, and the writer reports the failure
    // in its turn, after any error of the input.
#ifndef _WIN32
    // (On Windows the file is in text mode and cannot be read back.)
    if (!kimenet.Eldolt()) kimenet.AtmenetitNyit(kimenetNev);
#endif
    const Keret keret(MemoriaKeret());
    Relacio relacio(bemenet, &kimenet, keret);
    const std::string kodolas = Utf16Figyelmeztetes(relacio.getBemenet(), bemenetNev);
    if (!kodolas.empty()) Figyelmeztet(kodolas);
    FazistBeallit("joining the tables");
    relacio.Join();
    FazistBeallit("writing the output");
    relacio.EredmenytFajlbaIr(bemenetNev, kimenetNev);
    HaladastTorol();
}
