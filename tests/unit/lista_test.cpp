/*
 * Tests Lista<std::string> by what it holds from front to back: insertion and removal at both
 * ends, clearing with Delete, reads by position that throw std::out_of_range past the end, lookup
 * by value that gives the first match's index or -100, and copies that share nothing. Tartalom
 * reads a list into a std::deque, so each check compares against a plain sequence. The last test
 * runs random operations on a Lista and a std::deque side by side and requires them to agree after
 * every step.
 */
#include "containers/lista.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <random>
#include <string>

namespace {

std::deque<std::string> Tartalom(const Lista<std::string>& lista) {
    std::deque<std::string> elemek;
    for (int i = 0; i < lista.Elemszam(); ++i) elemek.push_back(lista.Lekerdez(i));
    return elemek;
}

Lista<std::string> Listabol(std::initializer_list<const char*> elemek) {
    Lista<std::string> lista;
    for (const char* e : elemek) lista.Betesz(e);
    return lista;
}

using Elemek = std::deque<std::string>;

// On an empty list both removals do nothing. Every position throws, even a negative one, which on
// a non-empty list reads the first element.
TEST(ListaTest, EmptyListChangesNothingAndRefusesPositions) {
    Lista<std::string> lista;
    lista.TorolElso();
    lista.TorolUtolso();
    EXPECT_EQ(lista.Elemszam(), 0);
    EXPECT_EQ(lista.Lekerdez(std::string("a")), -100);
    EXPECT_THROW(lista.Lekerdez(0), std::out_of_range);
    EXPECT_THROW(lista.Lekerdez(-1), std::out_of_range);
}

TEST(ListaTest, InsertionsAtBothEnds) {
    Lista<std::string> lista;
    lista.ElejereBetesz("b");
    EXPECT_EQ(Tartalom(lista), (Elemek{"b"}));
    lista.Betesz("c");
    lista.ElejereBetesz("a");
    lista.Betesz("d");
    EXPECT_EQ(Tartalom(lista), (Elemek{"a", "b", "c", "d"}));
    EXPECT_EQ(lista.Lekerdez(-5), "a") << "a negative position reads the first element";
}

// Each list is emptied or shortened and then appended to. An end left wrong by a removal or by
// Delete would put the new element in the wrong place.
TEST(ListaTest, RemovalsKeepBothEndsRight) {
    Lista<std::string> egy = Listabol({"x"});
    egy.TorolElso();
    EXPECT_EQ(egy.Elemszam(), 0);
    egy.Betesz("y");
    EXPECT_EQ(Tartalom(egy), (Elemek{"y"}));

    Lista<std::string> ketto = Listabol({"p", "q"});
    ketto.TorolUtolso();
    ketto.Betesz("r");
    EXPECT_EQ(Tartalom(ketto), (Elemek{"p", "r"}));

    Lista<std::string> torolt = Listabol({"a", "b"});
    torolt.Delete();
    EXPECT_EQ(torolt.Elemszam(), 0);
    torolt.Betesz("c");
    EXPECT_EQ(Tartalom(torolt), (Elemek{"c"}));
}

// Matching is exact and case-sensitive, and the first "a" wins over the one at index 2.
TEST(ListaTest, ValueLookupFindsTheFirstMatch) {
    Lista<std::string> lista = Listabol({"a", "b", "a", "B"});
    EXPECT_EQ(lista.Lekerdez(std::string("a")), 0);
    EXPECT_EQ(lista.Lekerdez(std::string("B")), 3);
    EXPECT_EQ(lista.Lekerdez(std::string("c")), -100);
    EXPECT_EQ(lista.Lekerdez(std::string("a ")), -100);
}

// LekerdezRef gives a writable element and Lekerdez(int) gives a copy. Assigning an empty
// temporary clears a list, and assigning a list to itself through a reference must keep its
// elements.
TEST(ListaTest, CopiesAreIndependent) {
    Lista<std::string> forras = Listabol({"a", "b"});
    Lista<std::string> masolat(forras);
    masolat.Betesz("c");
    forras.LekerdezRef(0) = "z";
    EXPECT_EQ(Tartalom(forras), (Elemek{"z", "b"}));
    EXPECT_EQ(Tartalom(masolat), (Elemek{"a", "b", "c"}));

    std::string kiolvasott = forras.Lekerdez(1);
    kiolvasott = "changed";
    EXPECT_EQ(forras.Lekerdez(1), "b") << "Lekerdez gives a copy";

    Lista<std::string> cel = Listabol({"old"});
    cel = Lista<std::string>();
    EXPECT_EQ(cel.Elemszam(), 0);
    cel = forras;
    Lista<std::string>& ugyanaz = cel;
    cel = ugyanaz;
    EXPECT_EQ(Tartalom(cel), (Elemek{"z", "b"}));
}

// Reads jump forward, go past the end, come back, and then follow a removal. The bounds check must
// use the current count, whatever position was read before.
TEST(ListaTest, PositionPastTheEndThrowsWhateverTheCursor) {
    Lista<std::string> lista = Listabol({"a", "b", "c"});
    EXPECT_EQ(lista.Lekerdez(2), "c");
    EXPECT_THROW(lista.Lekerdez(3), std::out_of_range);
    EXPECT_EQ(lista.Lekerdez(1), "b");
    lista.TorolUtolso();
    EXPECT_THROW(lista.Lekerdez(2), std::out_of_range);
}

// Random operations against std::deque: catches a cursor that survives a
// change it should not.
TEST(ListaTest, BehavesLikeADequeUnderRandomOperations) {
    std::mt19937 rng(12345);
    Lista<std::string> lista;
    std::deque<std::string> modell;
    for (int lepes = 0; lepes < 20000; ++lepes) {
        // Only 50 distinct values are used and the seed is fixed, so value lookups often meet
        // duplicates and a failure recurs at the same step.
        std::string ertek = std::to_string(rng() % 50);
        switch (rng() % 9) {
            case 0:
            case 1:
                lista.Betesz(ertek);
                modell.push_back(ertek);
                break;
            case 2:
                lista.ElejereBetesz(ertek);
                modell.push_front(ertek);
                break;
            case 3:
                lista.TorolElso();
                // Removing from an empty Lista is a no-op, so the model is popped only when it has
                // an element.
                if (!modell.empty()) modell.pop_front();
                break;
            case 4:
                lista.TorolUtolso();
                if (!modell.empty()) modell.pop_back();
                break;
            case 5:
                if (rng() % 20 == 0) {
                    lista.Delete();
                    modell.clear();
                }
                break;
            case 6: {
                auto talalt = std::find(modell.begin(), modell.end(), ertek);
                int vart = talalt == modell.end() ? -100 : int(talalt - modell.begin());
                ASSERT_EQ(lista.Lekerdez(ertek), vart);
                break;
            }
            default:
                if (!modell.empty()) {
                    int pozicio = rng() % modell.size();
                    ASSERT_EQ(lista.Lekerdez(pozicio), modell[pozicio]) << "step " << lepes;
                }
        }
        ASSERT_EQ(lista.Elemszam(), int(modell.size()));
    }
    Lista<std::string> masolat;
    masolat = lista;
    EXPECT_EQ(Tartalom(masolat), modell);
}

}  // namespace
