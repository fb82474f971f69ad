#include "rendszer/vegzetes.h"

#include <cstdlib>
#include <iostream>

#include "rendszer/kimeneti_fajl.h"

namespace {

[[noreturn]] void KilepesHibaval() {
    Billentyuvaras();
    std::exit(1);
}

FutasVege telepitettVege = nullptr;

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

void Vegzetes(const std::string& uzenet) {
    AtmenetiFajltTorol();
    std::cout << uzenet;
    std::cout.flush();
    if (telepitettVege != nullptr) telepitettVege();
    KilepesHibaval();
}
