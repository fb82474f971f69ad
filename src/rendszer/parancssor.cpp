#include "rendszer/parancssor.h"

#include <sys/stat.h>

#ifndef NATJOIN_VERSION
#define NATJOIN_VERSION "unknown"
#endif

namespace {

const char* const HASZNALAT =
    "usage: natjoin [--] [input [output]], or natjoin -h | --help | --version";

// Whether a file (of any kind) of that name exists.
bool Letezik(const std::string& nev) {
#ifdef _WIN32
    struct _stat64 adat;
    return _stat64(nev.c_str(), &adat) == 0;
#else
    struct stat adat;
    return stat(nev.c_str(), &adat) == 0;
#endif
}

bool Opcio(const std::string& arg) { return arg == "-h" || arg == "--help" || arg == "--version"; }

}  // namespace

Parancssor ParancssortOlvas(int argc, const char* const* argv) {
    Parancssor p;
    if (argc == 2 && Opcio(argv[1])) {
        p.mit =
            std::string(argv[1]) == "--version" ? Parancssor::Mit::VERZIO : Parancssor::Mit::SUGO;
        return p;
    }
    bool opciokVege = false;
    int nevek = 0;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!opciokVege && arg == "--") {
            opciokVege = true;
            continue;
        }
        // An option's word is never a name but after "--", even where such a
        // file exists; another word that begins with "-" is a name only then.
        if (!opciokVege && (Opcio(arg) || (arg.size() > 1 && arg[0] == '-' && !Letezik(arg)))) {
            p.mit = Parancssor::Mit::HIBA;
            p.hiba = Opcio(arg) ? "\"" + arg + "\" is taken only as the one argument (natjoin " +
                                      arg + "); a file of that name is named after \"--\""
                                : "\"" + arg +
                                      "\" is no option of natjoin, and no file of that name "
                                      "exists (a name that begins with \"-\" goes after \"--\")";
            p.hiba += std::string("; ") + HASZNALAT;
            return p;
        }
        if (nevek == 0) p.bemenet = arg;
        if (nevek == 1) p.kimenet = arg;
        ++nevek;
    }
    if (nevek > 2) {
        // Without "--" every argument was a name, and the count is the arguments'.
        p.mit = Parancssor::Mit::HIBA;
        p.hiba = std::to_string(nevek) +
                 (opciokVege ? " names were given after \"--\"; " : " arguments were given; ") +
                 HASZNALAT;
        return p;
    }
    p.alapertelmezett = nevek == 0;
    return p;
}

const char* SugoSzoveg() {
    return "usage: natjoin [--] [input [output]]\n"
           "       natjoin -h | --help | --version\n"
           "\n"
           "Computes the natural join of the tables in one text file: the tables that its\n"
           "first line names are joined pairwise from left to right on the attributes of the\n"
           "same name. Writes a copy of the input followed by the result table to the output\n"
           "file, and shows the same on standard output.\n"
           "\n"
           "  input    the input file (none named: input1k_eredeti.txt); - : standard input\n"
           "  output   the output file (none named: result.txt), replaced only once it is\n"
           "           complete; - : standard output\n"
           "  --       ends the options: a name after it may begin with -\n"
           "\n"
           "The input file:\n"
           "\n"
           "  join(Student, Grade)              the tables to join, separated by commas\n"
           "\n"
           "  Student(sid int, name char(20))   a table: its header, then one row per line,\n"
           "  1, 'Ana Lopez'                    the values separated by commas\n"
           "  2, 'Ben Kim'\n"
           "                                    an empty line before every table\n"
           "  Grade(sid int, grade int)\n"
           "  1, 5\n"
           "\n"
           "Every attribute has a type. A type that begins with a lowercase i (int, integer)\n"
           "takes values without quotes; every other type (char(20), text, Int) takes values\n"
           "in single quotes. A type cannot hold a comma. Values match only as equal texts.\n"
           "\n"
           "Environment:\n"
           "  NATJOIN_MEMORY   the memory budget (512M, 4G, 64MiB); past it, temporary files\n"
           "  NATJOIN_THREADS  how many threads share the work (default: the processors)\n"
           "  TMPDIR           the folder of the temporary files (default: the output's)\n"
           "\n"
           "A run that succeeds ends by printing --lefutott--. Every run, one that fails\n"
           "too, then waits for a character and Enter (natjoin in.txt out.txt < /dev/null\n"
           "does not wait). Exit status 0: the output is in place; 1: an error, its message\n"
           "on standard output and what went wrong, and where, on standard error. The\n"
           "README tells the rules in full.\n";
}

std::string VerzioSzoveg() { return std::string("natjoin ") + NATJOIN_VERSION + "\n"; }
