#ifndef NATJOIN_TESTS_SEGITO_H_
#define NATJOIN_TESTS_SEGITO_H_

// Test helpers: catch the program's fatal path in-process, and capture what
// it prints.

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "rendszer/vegzetes.h"

struct FutasVegeKivetel {};

// While alive: a fatal error throws FutasVegeKivetel instead of exiting, and
// standard output and standard error go into buffers.
class VegzetesFigyelo {
  public:
    VegzetesFigyelo() {
        elozo = FutasVegetBeallit([] { throw FutasVegeKivetel{}; });
        regiPuffer = std::cout.rdbuf(kimenet.rdbuf());
        regiHibaPuffer = std::cerr.rdbuf(hibakimenet.rdbuf());
    }
    ~VegzetesFigyelo() {
        std::cerr.rdbuf(regiHibaPuffer);
        std::cout.rdbuf(regiPuffer);
        FutasVegetBeallit(elozo);
    }
    VegzetesFigyelo(const VegzetesFigyelo&) = delete;
    VegzetesFigyelo& operator=(const VegzetesFigyelo&) = delete;

    std::string Kimenet() const { return kimenet.str(); }
    std::string Hibakimenet() const { return hibakimenet.str(); }

  private:
    std::ostringstream kimenet;
    std::ostringstream hibakimenet;
    std::streambuf* regiPuffer;
    std::streambuf* regiHibaPuffer;
    FutasVege elozo;
};

// Runs `f`; returns the fatal message it ended with, or "(no error)".
template <typename F>
std::string VegzetesUzenete(F f) {
    VegzetesFigyelo figyelo;
    try {
        f();
    } catch (const FutasVegeKivetel&) {
        return figyelo.Kimenet();
    }
    return "(no error)";
}

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>

#include "relation/relacio.h"
#include "rendszer/memoria.h"
#include "rendszer/szalak.h"
#include "table/tabla.h"

// Loads a Relacio from the text of an input file, written to a scratch file
// and read as every input is.
inline std::unique_ptr<Relacio> Betolt(const std::string& bemenet) {
    struct Ideiglenes {
        std::string ut;
        ~Ideiglenes() { std::remove(ut.c_str()); }
    } fajl{::testing::TempDir() + "natjoin_betolt_" + std::to_string(getpid())};
    std::ofstream(fajl.ut, std::ios::binary) << bemenet;
    return std::make_unique<Relacio>(fajl.ut);
}

// The table as the output file shows it: the header line, then each row's
// cells followed by one space.
inline std::string Kiiras(const Tabla& tabla) {
    std::string szoveg = tabla.getNev() + "(";
    for (int i = 0; i < tabla.getOszlopokSzama(); ++i) {
        if (i > 0) szoveg += ", ";
        szoveg += tabla.Attrib().Lekerdez(i) + " " + tabla.getTipus().Lekerdez(i);
    }
    szoveg += ")\n";
    for (int s = 0; s < tabla.getSorokSzama(); ++s) {
        for (int o = 0; o < tabla.getOszlopokSzama(); ++o) szoveg += tabla.ElemetKerdez(s, o) + " ";
        szoveg += "\n";
    }
    return szoveg;
}

// A whole run on the text of an input file, as the program makes it: the
// message it ended with (or "(no error)"), what it wrote on standard error,
// and the table the output file holds after the input's copy and its line
// end (empty when the run failed).
struct FutasKimenete {
    std::string uzenet;
    std::string hibakimenet;
    std::string eredmeny;
};

FutasKimenete Futtatva(const std::string& bemenet);

inline std::vector<std::string> Elemei(const Lista<std::string>& lista) {
    std::vector<std::string> elemek;
    for (int i = 0; i < lista.Elemszam(); ++i) elemek.push_back(lista.Lekerdez(i));
    return elemek;
}

// The table of `szoveg`, a table's text as the loader hands it over.
inline Tabla Epit(const std::string& szoveg) {
    Tabla tabla;
    tabla.TablatKeszit(szoveg);
    return tabla;
}

// What the file `nev` holds, byte for byte.
inline std::string Beolvas(const std::string& nev) {
    std::ifstream f(nev, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Sets the memory budget while it lives.
class KeretBeallitva {
  public:
    explicit KeretBeallitva(std::uint64_t bajt) { MemoriaKeretetBeallit(bajt); }
    ~KeretBeallitva() { MemoriaKeretetBeallit(0); }
    KeretBeallitva(const KeretBeallitva&) = delete;
    KeretBeallitva& operator=(const KeretBeallitva&) = delete;
};

// Sets the count of threads while it lives.
class SzalakBeallitva {
  public:
    explicit SzalakBeallitva(int n) { SzalakSzamatBeallit(n); }
    ~SzalakBeallitva() { SzalakSzamatBeallit(0); }
    SzalakBeallitva(const SzalakBeallitva&) = delete;
    SzalakBeallitva& operator=(const SzalakBeallitva&) = delete;
};

#include <iterator>

#include "relation/futas.h"

inline FutasKimenete Futtatva(const std::string& bemenet) {
    const std::string be = ::testing::TempDir() + "natjoin_futtatva_be_" + std::to_string(getpid());
    const std::string ki = ::testing::TempDir() + "natjoin_futtatva_ki_" + std::to_string(getpid());
    std::ofstream(be, std::ios::binary) << bemenet;
    std::remove(ki.c_str());
    FutasKimenete kimenete;
    {
        VegzetesFigyelo figyelo;
        kimenete.uzenet = "(no error)";
        try {
            Futtat(be, ki, false);
        } catch (const FutasVegeKivetel&) {
            kimenete.uzenet = figyelo.Kimenet();
        }
        kimenete.hibakimenet = figyelo.Hibakimenet();
    }
    std::ifstream f(ki, std::ios::binary);
    const std::string fajl((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (fajl.size() > bemenet.size()) kimenete.eredmeny = fajl.substr(bemenet.size() + 1);
    std::remove(be.c_str());
    std::remove(ki.c_str());
    return kimenete;
}

#endif  // NATJOIN_TESTS_SEGITO_H_
