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
#include "rendszer/vegzetes.h"

// Fixed when the program is built; the program's behaviour is that of these values.
[[maybe_unused]] const bool TEST_TABLAK_FLAG = false;
[[maybe_unused]] const bool TEST_MATRIX_FLAG = false;
[[maybe_unused]] const bool TEST_EREDMENY_FLAG = false;
[[maybe_unused]] const bool COUT_FLAG = true;

namespace {

int Futtat(int argc, char** argv) {
    if (argc > 3) Vegzetes(PARAMETERHIBA);
    const std::string bemenetNev = argc >= 2 ? argv[1] : "input1k_eredeti.txt";
    const std::string kimenetNev = argc >= 3 ? argv[2] : "result.txt";

    // The output is compared with the file actually opened, before a byte of
    // it is read; a name that cannot be told apart from the input is refused.
    BemenetiFajl bemenet;
    if (!bemenet.Megnyit(bemenetNev)) Vegzetes(FAJL_MEGNYITAS_HIBA);
    if (bemenet.KimenetHozMer(kimenetNev) != Azonossag::KULONBOZO) Vegzetes(AZONOS_FAJLOK);

    Relacio relacio(bemenet);
    relacio.Join();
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
        Vegzetes(NINCS_MEMORIA);
    } catch (const std::length_error&) {
        Vegzetes(NINCS_MEMORIA);
    }
}
