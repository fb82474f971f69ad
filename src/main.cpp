// natjoin: the natural join of the tables held in one text file.
//
//   natjoin [input [output]]    defaults: input1k_eredeti.txt, result.txt
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>

#include "relation/relacio.h"
#include "relation/uzenetek.h"
#include "rendszer/bemeneti_fajl.h"
#include "rendszer/folyamat.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/vegzetes.h"

// Fixed when the program is built; the program's behaviour is that of these values.
[[maybe_unused]] const bool TEST_TABLAK_FLAG = false;
[[maybe_unused]] const bool TEST_MATRIX_FLAG = false;
[[maybe_unused]] const bool TEST_EREDMENY_FLAG = false;
[[maybe_unused]] const bool COUT_FLAG = true;

namespace {

int Futtat(int argc, char** argv) {
    if (argc > 3) {
        Vegzetes(PARAMETERHIBA, std::to_string(argc - 1) +
                                    " arguments were given; usage: natjoin [input [output]]");
    }
    const std::string bemenetNev = argc >= 2 ? argv[1] : "input1k_eredeti.txt";
    const std::string kimenetNev = argc >= 3 ? argv[2] : "result.txt";

    // The output is compared with the file actually opened, before a byte of
    // it is read; a name that cannot be told apart from the input is refused.
    FazistBeallit("loading the input");
    BemenetiFajl bemenet;
    if (!bemenet.Megnyit(bemenetNev)) {
        Vegzetes(FAJL_MEGNYITAS_HIBA,
                 "cannot open the input file \"" + bemenetNev +
                     "\": " + RendszerOka(bemenet.Hibakod()) +
                     (argc < 2 ? " (no input was named, so the default input1k_eredeti.txt was "
                                 "looked for in the current folder)"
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
    KimenetiFajl kimenet;
#ifdef _WIN32
    KimenetiFajl* masolat = nullptr;  // there the file is in text mode and cannot be read back
#else
    KimenetiFajl* masolat = kimenet.AtmenetitNyit(kimenetNev) ? &kimenet : nullptr;
#endif
    Relacio relacio(bemenet, masolat);
    FazistBeallit("joining the tables");
    relacio.Join();
    FazistBeallit("writing the output");
    relacio.EredmenytFajlbaIr(bemenetNev, kimenetNev);
    std::cout << LEFUTOTT;
    Billentyuvaras();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    FolyamatotElokeszit();
    std::ios::sync_with_stdio(false);
    try {
        return Futtat(argc, argv);
    } catch (const std::bad_alloc&) {
        Vegzetes(NINCS_MEMORIA, std::string("ran out of memory while ") + Fazis());
    } catch (const std::length_error&) {
        Vegzetes(NINCS_MEMORIA,
                 std::string("a table grew past 2,147,483,647 rows or columns while ") + Fazis());
    }
}
