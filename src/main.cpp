// natjoin: the natural join of the tables held in one text file.
//
//   natjoin [--] [input [output]]    defaults: input1k_eredeti.txt, result.txt
//   natjoin --csv [-o output] file.csv [file.csv ...]
//   natjoin -h | --help | --version
#include <iostream>
#include <new>
#include <stdexcept>
#include <string>

#include "csv/csv_futas.h"
#include "relation/diagnosztika/uzenetek.h"
#include "relation/futas.h"
#include "rendszer/folyamat.h"
#include "rendszer/parancssor.h"
#include "rendszer/vegzetes.h"

// Fixed when the program is built; the program's behaviour is that of these values.
[[maybe_unused]] const bool TEST_TABLAK_FLAG = false;
[[maybe_unused]] const bool TEST_MATRIX_FLAG = false;
[[maybe_unused]] const bool TEST_EREDMENY_FLAG = false;
[[maybe_unused]] const bool COUT_FLAG = true;

namespace {

int Futas(int argc, char** argv) {
    const Parancssor parancssor = ParancssortOlvas(argc, argv);
    switch (parancssor.mit) {
        case Parancssor::Mit::SUGO:
            std::cout << SugoSzoveg();
            std::cout.flush();
            return std::cout ? 0 : 1;
        case Parancssor::Mit::VERZIO:
            std::cout << VerzioSzoveg();
            std::cout.flush();
            return std::cout ? 0 : 1;
        case Parancssor::Mit::HIBA:
            // natjoin --csv is a filter: its usage errors too are the detail line alone.
            if (parancssor.csv) UzenetNelkulVegzodik(true);
            Vegzetes(PARAMETERHIBA, parancssor.hiba);
        case Parancssor::Mit::FUTTAT:
            break;
    }
    if (parancssor.csv) {
        CsvFuttat(parancssor.csvFajlok, parancssor.kimenet);
        return 0;
    }
    Futtat(parancssor.bemenet, parancssor.kimenet, parancssor.alapertelmezett);
    std::cout << LEFUTOTT;
    KonzolSorNyitva();
    FigyelmeztetesekUjra();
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
