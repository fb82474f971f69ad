// Whether a result's header line reads back, told from its types' depths,
// checked against writing the header and parsing it back.
#include "table/fejlec_melyseg.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "table/tabla.h"

namespace {

// The model: the header written as the result's header is, parsed back.
bool VisszaolvasvaUgyanaz(const std::vector<std::string>& tipusok) {
    std::string fejlec = "result(";
    for (std::size_t k = 0; k < tipusok.size(); ++k) {
        if (k > 0) fejlec += ", ";
        fejlec += "a" + std::to_string(k) + " " + tipusok[k];
    }
    Tabla tabla;
    tabla.TablatKeszit(fejlec + ")  |");
    if (!tabla.Teljes() || tabla.getSorokSzama() != 0 ||
        tabla.getOszlopokSzama() != int(tipusok.size())) {
        return false;
    }
    for (std::size_t k = 0; k < tipusok.size(); ++k) {
        if (tabla.TipusSzoveg(int(k)) != tipusok[k]) return false;
    }
    return true;
}

bool Melysegbol(const std::vector<std::string>& tipusok) {
    FejlecMelyseg melyseg;
    for (const std::string& tipus : tipusok) melyseg.Tipus(tipus);
    return melyseg.Visszaolvashato();
}

TEST(FejlecMelysegTest, Cases) {
    struct Eset {
        std::vector<std::string> tipusok;
        bool vart;
    };
    const Eset esetek[] = {
        {{"int", "char(20)"}, true},
        {{"char(5", "int)"}, true},  // a type's "(" closed by a later
                                     // type's ")"
        {{"char(5", "int"}, false},  // the header never closes
        {{"int)", "int"}, false},    // it closes inside the first type
        {{")x", "int"}, true},       // a type's first character never counts
        {{"int", ""}, false},        // an empty last type takes the ")" as its first character
        {{"", "int"}, true},
        {{"int "}, true},
        {{}, false},
    };
    for (const Eset& eset : esetek) {
        EXPECT_EQ(Melysegbol(eset.tipusok), eset.vart) << ::testing::PrintToString(eset.tipusok);
        if (!eset.tipusok.empty()) {
            EXPECT_EQ(VisszaolvasvaUgyanaz(eset.tipusok), eset.vart)
                << ::testing::PrintToString(eset.tipusok);
        }
    }
}

TEST(FejlecMelysegTest, AgreesWithParsingTheHeaderBack) {
    std::mt19937 rng(5);
    const std::string abc = "i(()) x";
    for (int kor = 0; kor < 20000; ++kor) {
        std::vector<std::string> tipusok(1 + rng() % 4);
        for (std::string& tipus : tipusok) {
            const int hossz = rng() % 6;
            for (int i = 0; i < hossz; ++i) tipus += abc[rng() % abc.size()];
            // A type text never begins with a space: the parse skips those.
            while (!tipus.empty() && tipus[0] == ' ') tipus.erase(0, 1);
        }
        ASSERT_EQ(Melysegbol(tipusok), VisszaolvasvaUgyanaz(tipusok))
            << ::testing::PrintToString(tipusok);
    }
}

}  // namespace
