#include "rendszer/vegzetes.h"

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "rendszer/haladas.h"
#include "rendszer/kimeneti_fajl.h"

namespace {

[[noreturn]] void KilepesHibaval() {
    Billentyuvaras();
    std::exit(1);
}

FutasVege telepitettVege = nullptr;
const char* futasFazis = "starting";

}  // namespace

void Billentyuvaras() {
    std::cout.flush();
    char c;
    std::cin >> c;
}

FutasVege FutasVegetBeallit(FutasVege vege) {
    FutasVege elozo = telepitettVege;
    telepitettVege = vege;
    return elozo;
}

void FazistBeallit(const char* fazis) { futasFazis = fazis; }
const char* Fazis() { return futasFazis; }

std::string RendszerOka(int hibakod) { return std::strerror(hibakod); }

void Vegzetes(const std::string& uzenet, const std::string& reszlet) {
    AtmenetiFajltTorol();
    HaladastTorol();
    std::cout << uzenet;
    std::cout.flush();
    std::cerr << "natjoin: " << reszlet << '\n';
    std::cerr.flush();
    if (telepitettVege != nullptr) telepitettVege();
    KilepesHibaval();
}

void Figyelmeztet(const std::string& reszlet) {
    std::cerr << "natjoin: warning: " << reszlet << '\n';
    std::cerr.flush();
}
