// The natural join of the tables named in the join header, pass by pass.
//
// Each pass gives the rows that pairing every row of A with every row of B and
// keeping the pairs that agree on the common attributes would give, in the
// same order (A's rows in order, each with its matching B rows in B's order),
// but it only visits matching pairs: B's rows are grouped by their common
// cells, and each row of A looks its group up.
#include <climits>
#include <cstdint>
#include <memory>
#include <utility>

#include "relation/kulcs_csoportok.h"
#include "relation/memoria.h"
#include "relation/relacio.h"
#include "relation/uzenetek.h"
#include "relation/vegzetes.h"

namespace {

// Appends one cell to a key text, prefixed by its length, so that different
// cell sequences never give the same key.
void KulcshozAd(std::string& kulcs, const std::string& cella) {
    std::uint32_t hossz = static_cast<std::uint32_t>(cella.size());
    kulcs.append(reinterpret_cast<const char*>(&hossz), sizeof hossz);
    kulcs += cella;
}

// What a pass reads of B: each row's key and the text of its kept cells.
struct JobbOldal {
    explicit JobbOldal(int sorok) : csoportok(sorok), maradekVege(new std::size_t[sorok + 1]) {}
    KulcsCsoportok csoportok;
    std::string maradekok;                     // kept cells of every row, joined by ','
    std::unique_ptr<std::size_t[]> maradekVege;  // end of each row's kept cells; [0] = 0
};

// Ends the run when a result would not fit in memory or in a 32-bit count.
class MeretOr {
public:
    void Sor(std::size_t szovegHossz, int cellak) {
        if (sorok == INT_MAX) Vegzetes(NINCS_MEMORIA);
        ++sorok;
        cellaSzam += cellak;
        // Every cell of the parsed result costs a list node besides its text.
        if (szovegHossz + cellaSzam * 64 > keret) Vegzetes(NINCS_MEMORIA);
    }

private:
    std::size_t keret = MemoriaKeret();
    std::size_t cellaSzam = 0;
    int sorok = 0;
};

}  // namespace

void Relacio::TablatEllenoriz(int pozicio, bool semaIs) const {
    const Tabla& tabla = tablak.LekerdezRef(pozicio);
    if (!tabla.Teljes()) Vegzetes(HibasTabla(tabla.getNev()));
    KulcsCsoportok nevek(tabla.getOszlopokSzama());
    for (int oszlop = 0; oszlop < tabla.getOszlopokSzama(); ++oszlop) {
        const std::string& nev = tabla.AttribNev(oszlop);
        bool rossz = !tabla.OszlopRendben(oszlop);
        if (semaIs) {
            rossz = rossz || nev == "-1" || nev.find('|') != std::string::npos ||
                    nevek.ElsoSor(nev) >= 0;
            nevek.Hozzaad(oszlop, nev);
        }
        if (rossz) Vegzetes(HibasOszlop(tabla.getNev(), nev));
    }
}

void Relacio::Join() {
    const int nevekSzama = joinTablak.Elemszam();
    bool elsoMenet = true;
    for (int menet = 0; menet < nevekSzama - 1; ++menet) {
        eredmenyAttribok.Delete();
        eredmenyTipusok.Delete();
        azonosAttribok.Delete();

        const std::string nevA = joinTablak.Lekerdez(0);
        const std::string nevB = joinTablak.Lekerdez(1);
        const int posA = TablaSzam(nevA);
        const int posB = TablaSzam(nevB);
        if (posA == -100 || posB == -100) Vegzetes(HELYTELEN_JOIN);
        TablatEllenoriz(posA, true);
        TablatEllenoriz(posB, true);

        AzonosAttrib(posA, posB);
        EredmenyAttrib(posA, posB);
        EredmenyTipus(posA, posB, posB);

        const Tabla& a = tablak.LekerdezRef(posA);
        const Tabla& b = tablak.LekerdezRef(posB);
        const int sorokA = a.getSorokSzama(), oszlopokA = a.getOszlopokSzama();
        const int sorokB = b.getSorokSzama(), oszlopokB = b.getOszlopokSzama();

        std::string szoveg = "result(";
        for (int k = 0; k < eredmenyAttribok.Elemszam(); ++k) {
            szoveg += eredmenyAttribok.LekerdezRef(k);
            szoveg += ' ';
            szoveg += eredmenyTipusok.LekerdezRef(k);
            if (k + 1 < eredmenyAttribok.Elemszam()) szoveg += ", ";
        }
        szoveg += ") ";

        // The common columns, by position in A and in B.
        const int kozosek = azonosAttribok.Elemszam();
        std::unique_ptr<int[]> kozosA(new int[kozosek + 1]);
        std::unique_ptr<bool[]> kozosB(new bool[oszlopokB]());
        std::unique_ptr<int[]> kozosBPoz(new int[kozosek + 1]);
        for (int k = 0; k < kozosek; ++k) {
            const std::string& nev = azonosAttribok.LekerdezRef(k);
            kozosA[k] = a.OszlopIndex(nev);
            kozosBPoz[k] = b.OszlopIndex(nev);
            kozosB[kozosBPoz[k]] = true;
        }

        // B: group the rows by their common cells; keep the text of the other cells.
        JobbOldal jobb(sorokB);
        int maradoCellakB = 0;
        for (int oszlop = 0; oszlop < oszlopokB; ++oszlop) maradoCellakB += !kozosB[oszlop];
        jobb.maradekVege[0] = 0;
        std::string kulcs;
        for (int sor = 0; sor < sorokB; ++sor) {
            kulcs.clear();
            for (int k = 0; k < kozosek; ++k) KulcshozAd(kulcs, b.Cella(sor, kozosBPoz[k]));
            jobb.csoportok.Hozzaad(sor, kulcs);
            bool elso = true;
            for (int oszlop = 0; oszlop < oszlopokB; ++oszlop) {
                if (kozosB[oszlop]) continue;
                if (!elso) jobb.maradekok += ',';
                jobb.maradekok += b.Cella(sor, oszlop);
                elso = false;
            }
            jobb.maradekVege[sor + 1] = jobb.maradekok.size();
        }

        // A: each row with the rows of its group in B.
        MeretOr meretOr;
        bool vanSor = false;
        std::string sorA;
        for (int sor = 0; sor < sorokA; ++sor) {
            kulcs.clear();
            for (int k = 0; k < kozosek; ++k) KulcshozAd(kulcs, a.Cella(sor, kozosA[k]));
            int sorB = jobb.csoportok.ElsoSor(kulcs);
            if (sorB < 0) continue;
            sorA.clear();
            for (int oszlop = 0; oszlop < oszlopokA; ++oszlop) {
                if (oszlop > 0) sorA += ',';
                sorA += a.Cella(sor, oszlop);
            }
            for (; sorB >= 0; sorB = jobb.csoportok.KovetkezoSor(sorB)) {
                szoveg += sorA;
                if (maradoCellakB > 0) {
                    szoveg += ',';
                    std::size_t kezdet = jobb.maradekVege[sorB];
                    szoveg.append(jobb.maradekok, kezdet, jobb.maradekVege[sorB + 1] - kezdet);
                }
                szoveg += ' ';
                vanSor = true;
                meretOr.Sor(szoveg.size(), oszlopokA + maradoCellakB);
            }
        }
        szoveg += " |";
        if (!vanSor) Vegzetes(UresJoin(nevA, nevB));

        joinTablak.TorolElso();
        joinTablak.TorolElso();
        joinTablak.ElejereBetesz("result");
        if (!elsoMenet) {
            tablak.TorolUtolso();
            --tablakSzama;
        }
        elsoMenet = false;
        Tabla eredmeny;
        eredmeny.TablatKeszit(szoveg);
        tablak.Betesz(std::move(eredmeny));
        ++tablakSzama;
    }
}
