// natjoin: the natural join of the tables held in one text file.
//
//   natjoin [input [output]]    defaults: input1k_eredeti.txt, result.txt
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>

#include "relation/futas.h"
#include "relation/uzenetek.h"
#include "rendszer/folyamat.h"
#include "rendszer/vegzetes.h"

// Fixed when the program is built; the program's behaviour is that of these values.
[[maybe_unused]] const bool TEST_TABLAK_FLAG = false;
[[maybe_unused]] const bool TEST_MATRIX_FLAG = false;
[[maybe_unused]] const bool TEST_EREDMENY_FLAG = false;
[[maybe_unused]] const bool COUT_FLAG = true;

namespace {

int Futas(int argc, char** argv) {
    if (argc > 3) {
        Vegzetes(PARAMETERHIBA, std::to_string(argc - 1) +
                                    " arguments were given; usage: natjoin [input [output]]");
    }
    const std::string bemenetNev = argc >= 2 ? argv[1] : "input1k_eredeti.txt";
    const std::string kimenetNev = argc >= 3 ? argv[2] : "result.txt";
    Futtat(bemenetNev, kimenetNev, argc < 2);
    std::cout << LEFUTOTT;
    KonzolSorNyitva();
    Billentyuvaras();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    FolyamatotElokeszit();
    std::ios::sync_with_stdio(false);
    try {
        return Futas(argc, argv);
    } catch (const std::bad_alloc&) {
        Vegzetes(NINCS_MEMORIA, std::string("ran out of memory while ") + Fazis());
    } catch (const std::length_error&) {
        Vegzetes(NINCS_MEMORIA,
                 std::string("a table grew past 2,147,483,647 rows or columns while ") + Fazis());
    }
}
