#ifndef NATJOIN_RELATION_BETOLTES_BETOLTO_H_
#define NATJOIN_RELATION_BETOLTES_BETOLTO_H_

#include <cstddef>
#include <string>

#include "containers/lista.h"
#include "relation/betoltes/szoveg_olvaso.h"
#include "table/nyelvtan.h"
#include "table/tabla.h"
#include "table/tabla_epito.h"

// A line number of the input, from 1 (a file may hold more lines than an int counts).
using SorSzam = long long;

// Reads an input file's characters through the format's machines
// (table/nyelvtan.h): first its join header, then its table blocks, each
// handed to a table text's reader as it is read, so that no block's text is
// ever held. It counts the lines it reads, for the error details.
class Betolto {
  public:
    // REQUIRES: the bytes outlive the loader.
    Betolto(const char* adat, std::size_t hossz) : olvaso(adat, hossz) {}
    // Reads from a source piece by piece (see SzovegOlvaso).
    Betolto(DarabForras tolto, void* forras, bool szovegMod = true)
        : olvaso(tolto, forras, szovegMod) {}
    Betolto(const Betolto&) = delete;
    Betolto& operator=(const Betolto&) = delete;

    // Appends the names between the join header's parentheses to `nevek`.
    // False when the input ends before the "(" or before the ")".
    // REQUIRES: called once, before the blocks are read.
    bool FejlecetOlvas(Lista<std::string>& nevek);

    // Reads from a block's first character on, as at the start of a block
    // (for a block read again from its place in the input's copy), without
    // a join header. REQUIRES: called first.
    void BlokkElottAll() {
        c = olvaso.Kovetkezo();
        elsoBlokk = false;
    }

    // Fills `tabla` (fresh from Tabla()) from the next block; false when no
    // block is left.
    bool KovetkezoTabla(Tabla& tabla);
    // The same through `epito`, a builder of a fresh table.
    bool KovetkezoTabla(TablaEpito& epito) { return KovetkezoBlokk(epito); }
    // Puts the table text of the next block into `szoveg`; false when none is left.
    bool KovetkezoBlokk(std::string& szoveg);
    // Hands the next block's table text to a TablaSzoveg telling `cel` what
    // it reads; false when no block is left.
    template <typename Cel>
    bool KovetkezoBlokk(Cel& cel);

    // The line of the character being read: 1 + the line feeds before it.
    SorSzam Sor() const { return 1 + sorvegek; }
    // Where the last block began: the place of its first character in the
    // input as text mode reads it (in its copy), its line, and whether it
    // began on the join header's own line, right after its ")".
    std::uint64_t BlokkHelye() const { return blokkHelye; }
    SorSzam BlokkSora() const { return blokkSora; }
    bool BlokkSorKozben() const { return blokkSorKozben; }
    // True iff the last block's first line held nothing but spaces, one or
    // more, and a line end.
    bool BlokkFejleceUres() const { return fejlecUres; }
    // After FejlecetOlvas failed: the line of the join header's "(" (0 when
    // there is none), the file's last line, and whether the file is empty.
    SorSzam NyitoSora() const { return nyitoSora; }
    SorSzam UtolsoSor() const { return Sor() - (utolsoSorvege ? 1 : 0); }
    bool Ures() const { return olvaso.Olvasott() == 0; }

  private:
    // Moves on to the next character, counting the line feed left behind.
    int Lep() {
        if (c == '\n') ++sorvegek;
        c = olvaso.Kovetkezo();
        return c;
    }
    // Where a block begins; false at the end.
    bool BlokkotKezd();
    // Reads the block that begins at `c` into `gep`.
    template <typename Cel>
    void Blokk(TablaSzoveg<Cel>& gep);

    SzovegOlvaso olvaso;
    int c = SzovegOlvaso::VEGE;  // the current character
    SorSzam sorvegek = 0;
    bool utolsoSorvege = false;
    SorSzam nyitoSora = 0;
    std::uint64_t blokkHelye = 0;
    SorSzam blokkSora = 0;
    bool blokkSorKozben = false;
    bool fejlecUres = false;
    bool elsoBlokk = true;
    bool fejlecUtanSorvege = false;  // a line feed came after the join header's ")"
};

// ---- Implementation details follow ----

template <typename Cel>
bool Betolto::KovetkezoBlokk(Cel& cel) {
    if (!BlokkotKezd()) return false;
    TablaSzoveg<Cel> gep(cel);
    Blokk(gep);
    return true;
}

template <typename Cel>
void Betolto::Blokk(TablaSzoveg<Cel>& gep) {
    using Allapot = typename TablaSzoveg<Cel>::Allapot;
    BlokkSorai sorok;
    auto ki = [&gep](char k) { gep.Karakter(k); };
    bool csakSzokoz = true;
    while (c != SzovegOlvaso::VEGE) {
        if (sorok.FejlecSor()) {
            if (c == '\n') fejlecUres = csakSzokoz;
            if (c != ' ') csakSzokoz = false;
        }
        sorok.Karakter(static_cast<char>(c), ki);
        if (sorok.Vege()) {
            Lep();
            break;
        }
        // A run of the bytes that neither machine treats on its own goes in
        // at once: inside a value, or after the bar up to the next line end.
        while (true) {
            const Allapot allapot = gep.getAllapot();
            const char* eleje;
            const char* vege;
            if (allapot != Allapot::ERTEKBEN && allapot != Allapot::IDEZETT &&
                allapot != Allapot::KESZ) {
                break;
            }
            if (!olvaso.Nyers(eleje, vege)) break;
            const char* q;
            if (allapot == Allapot::ERTEKBEN) {
                q = FutamVege<ERTEKBEN_MEGALL>(eleje, vege);
            } else if (allapot == Allapot::KESZ) {
                q = FutamVege<ZARAS_UTAN_MEGALL>(eleje, vege);
            } else if (sorok.FejlecSor() || sorok.Idezojelben()) {
                q = FutamVege<IDEZETT_MEGALL>(eleje, vege);
            } else {
                q = FutamVege<IDEZETT_SZOKOZNEL_MEGALL>(eleje, vege);
            }
            if (q == eleje) break;
            sorok.Futam();
            if (sorok.FejlecSor()) csakSzokoz = false;
            if (allapot != Allapot::KESZ) gep.Bajtok(eleje, static_cast<std::size_t>(q - eleje));
            olvaso.Atlep(q);
            if (q != vege) break;
        }
        Lep();
    }
    while (c == '\n') Lep();
    for (const char* z = BlokkSorai::ZARAS; *z != '\0'; ++z) gep.Karakter(*z);
    gep.Vege();
}

#endif  // NATJOIN_RELATION_BETOLTES_BETOLTO_H_
