/*
 * Turns the command line into a Parancssor: what to do, the input and output names, or a usage
 * error with its detail line. ParancssortOlvas first looks for "--csv" among the arguments before
 * any "--" and, finding it, hands the whole line to CsvParancssor; otherwise it reads the plain
 * form of at most two names. In both forms a word that begins with "-" and is no known option
 * counts as a file's name only where stat finds such a file. SugoSzoveg and VerzioSzoveg give the
 * fixed texts for --help and --version.
 */
#include "rendszer/parancssor.h"

#include <sys/stat.h>

#include "rendszer/bemeneti_fajl.h"

#ifndef NATJOIN_VERSION
#define NATJOIN_VERSION "unknown"
#endif

namespace {

// Appended after "; " to every usage error of the plain form.
const char* const HASZNALAT =
    "usage: natjoin [--] [input [output]], or natjoin -h | --help | --version";

// Whether a file (of any kind) of that name exists.
bool Letezik(const std::string& nev) {
#ifdef _WIN32
    // Any stat failure, not only a missing file, counts as not existing.
    struct _stat64 adat;
    return _stat64(nev.c_str(), &adat) == 0;
#else
    struct stat adat;
    return stat(nev.c_str(), &adat) == 0;
#endif
}

bool Opcio(const std::string& arg) { return arg == "-h" || arg == "--help" || arg == "--version"; }

// Appended to every usage error of the CSV form, as HASZNALAT is to the plain one.
const char* const CSV_HASZNALAT = "usage: natjoin --csv [-o output] file.csv [file.csv ...]";

// The arguments of natjoin --csv.
Parancssor CsvParancssor(int argc, const char* const* argv) {
    Parancssor p;
    p.csv = true;
    // With no -o the result goes to standard output, and this form has no default input, so
    // alapertelmezett is false.
    p.kimenet = SZABVANYOS_NEV;
    p.alapertelmezett = false;
    // Sets the error on `p` and returns a copy of it, so each check can end with return hiba(...).
    auto hiba = [&p](const std::string& miert) {
        p.mit = Parancssor::Mit::HIBA;
        p.hiba = miert + "; " + CSV_HASZNALAT;
        return p;
    };
    bool opciokVege = false;
    bool kimenetVolt = false;
    bool szabvanyosVolt = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (!opciokVege) {
            if (arg == "--") {
                opciokVege = true;
                continue;
            }
            // The word that chose this form is skipped wherever it stands before "--"; after "--"
            // it is a file's name.
            if (arg == "--csv") continue;
            // Help and version win over whatever follows, but an error in an earlier argument has
            // already returned.
            if (Opcio(arg)) {
                p.mit = arg == "--version" ? Parancssor::Mit::VERZIO : Parancssor::Mit::SUGO;
                return p;
            }
            if (arg == "-o") {
                if (kimenetVolt) return hiba("-o is given twice");
                if (i + 1 == argc) return hiba("-o needs the output file's name after it");
                // The next word is taken as the name whatever it looks like, so "-o -" names
                // standard output and "-o -x" a file called -x.
                p.kimenet = argv[++i];
                kimenetVolt = true;
                continue;
            }
            // A lone "-" is one character long and so falls through to the names below.
            if (arg.size() > 1 && arg[0] == '-' && !Letezik(arg)) {
                return hiba("\"" + arg +
                            "\" is no option of natjoin --csv, and no file of that name exists (a "
                            "name that begins with \"-\" goes after \"--\")");
            }
        }
        // Checked outside the options block, so a "-" after "--" counts too.
        if (arg == SZABVANYOS_NEV) {
            if (szabvanyosVolt) {
                return hiba("\"-\" (standard input) is named twice, and it can be read only once");
            }
            szabvanyosVolt = true;
        }
        p.csvFajlok.Betesz(arg);
    }
    if (p.csvFajlok.Elemszam() == 0) return hiba("no CSV file is named");
    return p;
}

}  // namespace

Parancssor ParancssortOlvas(int argc, const char* const* argv) {
    // The scan stops at "--", so in natjoin -- --csv the word is a file's name and the plain form
    // is read.
    for (int i = 1; i < argc && std::string(argv[i]) != "--"; ++i) {
        if (std::string(argv[i]) == "--csv") return CsvParancssor(argc, argv);
    }
    Parancssor p;
    // Only as the sole argument; natjoin -h in.txt is an error in the loop below.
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
        // The first name is the input, the second the output; a third is only counted, for the
        // error below. Example: natjoin a b c gives "3 arguments were given".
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
    // Naming only the input still keeps the default output, result.txt, but marks the input as
    // named.
    p.alapertelmezett = nevek == 0;
    return p;
}

const char* SugoSzoveg() {
    // A fixed literal: the caller gets the same pointer every time and frees nothing.
    return "usage: natjoin [--] [input [output]]\n"
           "       natjoin --csv [-o output] file.csv [file.csv ...]\n"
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
           "CSV files (--csv):\n"
           "\n"
           "  natjoin --csv emp.csv dept.csv > both.csv\n"
           "\n"
           "Each file is one table in CSV (comma-separated fields, \"double quotes\" around\n"
           "a field that holds a comma, a quote written \"\" or a line end; LF or CR LF):\n"
           "its first record names the columns, the file's name without .csv names the\n"
           "table. The files are joined from left to right on the columns of the same\n"
           "name, the values compared as texts, and the result is written as CSV to\n"
           "standard output, or replaces the file -o names once it is complete. - as a\n"
           "file is standard input. Nothing else is written and nothing is waited for; an\n"
           "error is one line on standard error, with the file and line, and status 1.\n"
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

// Without a NATJOIN_VERSION macro at compile time this reads "natjoin unknown".
std::string VerzioSzoveg() { return std::string("natjoin ") + NATJOIN_VERSION + "\n"; }
