// The work list: every unit done once whatever the threads, the same error
// a single thread meets, fatal endings carried back to the caller, and the
// count of threads as NATJOIN_THREADS gives it.
#include "rendszer/munka_lista.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "rendszer/szalak.h"
#include "segito.h"

namespace {

TEST(MunkaListaTest, EveryUnitIsDoneOnceOnAnyCountOfThreads) {
    for (int szalak : {1, 2, 3, 8}) {
        const SzalakBeallitva beallitva(szalak);
        for (std::size_t darab : {0u, 1u, 2u, 7u, 1000u}) {
            std::vector<std::atomic<int>> hanyszor(darab);
            std::atomic<int> legnagyobbSzal{0};
            auto munka = [&](int szal, std::size_t egyseg) {
                ++hanyszor[egyseg];
                if (szal > legnagyobbSzal) legnagyobbSzal = szal;
            };
            MindetElvegez(darab, munka);
            for (std::size_t i = 0; i < darab; ++i) {
                EXPECT_EQ(hanyszor[i], 1) << szalak << " threads, unit " << i << " of " << darab;
            }
            EXPECT_LT(legnagyobbSzal, MunkaSzalai(darab)) << szalak << " threads";
            EXPECT_LE(MunkaSzalai(darab), szalak);
        }
    }
}

// Units 3 and 5 of 40 fail: whichever threads run them, the caller gets
// unit 3's exception, the one a single thread meets first.
TEST(MunkaListaTest, TheLowestFailingUnitsErrorComesBack) {
    for (int szalak : {1, 3, 8}) {
        const SzalakBeallitva beallitva(szalak);
        auto munka = [](int, std::size_t egyseg) {
            if (egyseg == 3 || egyseg == 5) throw std::runtime_error(std::to_string(egyseg));
        };
        try {
            MindetElvegez(40, munka);
            ADD_FAILURE() << "no error on " << szalak << " threads";
        } catch (const std::runtime_error& hiba) {
            EXPECT_EQ(std::string(hiba.what()), "3") << szalak << " threads";
        }
    }
}

// A fatal ending inside a unit ends the run on the caller's thread, with
// the unit's message and detail.
TEST(MunkaListaTest, AFatalEndingInAUnitEndsTheRunOnTheCallersThread) {
    for (int szalak : {1, 4}) {
        const SzalakBeallitva beallitva(szalak);
        VegzetesFigyelo figyelo;
        auto munka = [](int, std::size_t egyseg) {
            if (egyseg == 2) Vegzetes("Uzenet!", "what went wrong");
        };
        EXPECT_THROW(MindetElvegez(6, munka), FutasVegeKivetel) << szalak << " threads";
        EXPECT_EQ(figyelo.Kimenet(), "Uzenet!");
        EXPECT_EQ(figyelo.Hibakimenet(), "natjoin: what went wrong\n");
    }
}

// A unit's own list runs in that unit's thread, and the progress callback
// is called on the caller's thread alone.
TEST(MunkaListaTest, AListInsideAUnitAndTheProgressCallback) {
    const SzalakBeallitva beallitva(4);
    std::atomic<int> belso{0};
    auto munka = [&](int, std::size_t) {
        EXPECT_EQ(MunkaSzalai(10), 1);
        auto resz = [&](int szal, std::size_t) {
            EXPECT_EQ(szal, 0);
            ++belso;
        };
        MindetElvegez(10, resz);
    };
    int haladasok = 0;
    auto haladas = [&] { ++haladasok; };
    MindetElvegez(5, munka, haladas);
    EXPECT_EQ(belso, 50);
}

// The progress callback is called on the caller's thread alone, and once
// more after the last unit is done, as one thread calls it after each unit:
// a phase that ends between two of its calls still shows where it got to.
TEST(MunkaListaTest, TheProgressCallbackComesAfterTheLastUnitToo) {
    const SzalakBeallitva beallitva(4);
    std::atomic<int> kesz{0};
    auto munka = [&](int, std::size_t egyseg) {
        // The last unit ends well after the threads without work have.
        if (egyseg == 4) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ++kesz;
    };
    const std::thread::id hivo = std::this_thread::get_id();
    int latott = -1;
    auto haladas = [&] {
        EXPECT_EQ(std::this_thread::get_id(), hivo);
        latott = kesz;
    };
    MindetElvegez(5, munka, haladas);
    EXPECT_EQ(latott, 5);
}

TEST(SzalakTest, ReadsACountOfThreads) {
    struct Eset {
        const char* szoveg;
        int szalak;  // 0: refused
    };
    const Eset esetek[] = {{"1", 1},    {"4", 4},   {"1024", 1024}, {"0012", 12}, {"0", 0},
                           {"1025", 0}, {"", 0},    {" 2", 0},      {"2 ", 0},    {"-1", 0},
                           {"2x", 0},   {"1.5", 0}, {"99999", 0},   {"+3", 0}};
    for (const Eset& eset : esetek) {
        int szalak = 0;
        const bool jo = SzalSzamotOlvas(eset.szoveg, szalak);
        EXPECT_EQ(jo, eset.szalak != 0) << '"' << eset.szoveg << '"';
        if (jo) {
            EXPECT_EQ(szalak, eset.szalak) << '"' << eset.szoveg << '"';
        }
    }
    EXPECT_GE(SzalakSzama(), 1);
    const SzalakBeallitva beallitva(3);
    EXPECT_EQ(SzalakSzama(), 3);
}

}  // namespace
