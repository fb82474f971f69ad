#ifndef NATJOIN_RENDSZER_PARANCSSOR_H_
#define NATJOIN_RENDSZER_PARANCSSOR_H_

#include <string>

#include "containers/lista.h"

// The command line: natjoin [--] [input [output]], or one of -h, --help and
// --version as the only argument. "-" names standard input as the input and
// standard output as the output; "--" ends the options, so that a name after
// it may begin with "-". The options are usage errors anywhere else; any
// other argument that begins with "-" is taken as a file's name only where
// such a file exists, and else is a usage error too.
struct Parancssor {
    enum class Mit {
        FUTTAT,  // join the input into the output
        SUGO,    // show the usage and the input's format (-h, --help)
        VERZIO,  // show the version (--version)
        HIBA,    // a usage error: see `hiba`
    };
    Mit mit = Mit::FUTTAT;
    std::string bemenet = "input1k_eredeti.txt";
    std::string kimenet = "result.txt";
    bool alapertelmezett = true;  // no input was named: the default is used
    std::string hiba;             // the detail line of a usage error
    // natjoin --csv [-o output] file.csv ...: the CSV files to join, in
    // order ("-": standard input, at most once); the output is `kimenet`,
    // standard output ("-") unless -o names another.
    bool csv = false;
    Lista<std::string> csvFajlok;
};

// Reads the arguments argv[1] .. argv[argc - 1]. Where "--csv" stands
// among the options (before any "--"), they are read as natjoin --csv's: -o
// and its output's name, -h, --help, --version and "--" anywhere, every other
// argument a CSV file's name (one that begins with "-" as above).
Parancssor ParancssortOlvas(int argc, const char* const* argv);

// The usage and a short description of the input file, for --help (several
// lines, the last one ended).
const char* SugoSzoveg();

// The version line for --version ("natjoin 1.0"), ended.
std::string VerzioSzoveg();

#endif  // NATJOIN_RENDSZER_PARANCSSOR_H_
