/*
 * Builds the detail text of error messages by reading the raw input bytes again after a run has
 * failed. Sor turns a byte offset into a line number. Blokk runs a fresh Betolto over the whole
 * input to get one block's text, its start and its line-feed positions, and SzovegSora maps a
 * position in that text back to an input line. HianyosTabla and RosszErtek parse the block again
 * into a new Tabla, with an ElemzesNyoma that records where parsing stopped or which value failed.
 */
#include "relation/hiba_reszletek.h"

#include <algorithm>
#include <cstring>

#include "relation/betolto.h"

namespace {

std::string Tablanev(const Tabla& tabla) { return "table \"" + tabla.getNev() + "\": "; }

}  // namespace

std::string Idezve(const std::string& ertek) {
    // A longer value keeps 57 bytes plus "...", so a 100-byte value prints its first 57 bytes and
    // then "... (100 bytes)".
    if (ertek.size() <= 60) return "\"" + ertek + "\"";
    return "\"" + ertek.substr(0, 57) + "...\" (" + std::to_string(ertek.size()) + " bytes)";
}

std::string TablaNevek(const Lista<Tabla>& tablak, int darab) {
    if (darab == 0) return "the file holds no table";
    // At most 10 names are listed: with 13 tables, 10 are named and " and 3 more" follows.
    const int kiirt = darab < 10 ? darab : 10;
    std::string nevek = "the tables in the file are ";
    for (int i = 0; i < kiirt; ++i) {
        if (i > 0) nevek += ", ";
        nevek += "\"" + tablak.LekerdezRef(i).getNev() + "\"";
    }
    if (darab > kiirt) nevek += " and " + std::to_string(darab - kiirt) + " more";
    return nevek;
}

int HibaReszletek::Sor(std::size_t poz) const {
    return 1 + static_cast<int>(std::count(adat, adat + std::min(poz, hossz), '\n'));
}

std::string HibaReszletek::JoinFejlec() const {
    if (hossz == 0) return "the input file is empty: it has no join line \"join(T1, T2, ...)\"";
    // The line the search reached: the file's last line.
    const int utolso = Sor(hossz) - (adat[hossz - 1] == '\n' ? 1 : 0);
    const void* nyito = std::memchr(adat, '(', hossz);
    if (nyito == nullptr) {
        return "the input has no \"(\" for the join line \"join(T1, T2, ...)\": it was looked for "
               "up "
               "to the end of the file (line " +
               std::to_string(utolso) + ")";
    }
    // The byte offset of the first "(" in the file.
    const std::size_t poz = static_cast<std::size_t>(static_cast<const char*>(nyito) - adat);
    return "the join line's \"(\" on line " + std::to_string(Sor(poz)) +
           " has no \")\": the names were read up to the end of the file (line " +
           std::to_string(utolso) + ")";
}

bool HibaReszletek::Blokk(int blokk, std::string& szoveg, std::size_t& kezdet,
                          Lista<std::size_t>& sorvegek) const {
    Betolto betolto(adat, hossz);
    Lista<std::string> nevek;
    // The join header comes before every block, so it is read first. A failure here means the
    // block cannot be found again.
    if (!betolto.FejlecetOlvas(nevek)) return false;
    betolto.SorokatKovet(&sorvegek);
    // Blocks 0 to blokk are read in turn, leaving the wanted one in szoveg. The method fails if
    // the input runs out first.
    for (int i = 0; i <= blokk; ++i) {
        if (!betolto.KovetkezoTabla(szoveg)) return false;
    }
    kezdet = betolto.BlokkKezdete();
    return true;
}

int HibaReszletek::SzovegSora(std::size_t blokkKezdet, const Lista<std::size_t>& sorvegek,
                              std::size_t poz) const {
    int sor = Sor(blokkKezdet);
    // Counts the leading entries that lie before poz, so the entries must be in ascending order.
    for (int i = 0; i < sorvegek.Elemszam() && sorvegek.LekerdezRef(i) < poz; ++i) ++sor;
    return sor;
}

std::string HibaReszletek::HianyosTabla(const Tabla& tabla, int blokk) const {
    std::string szoveg;
    std::size_t kezdet = 0;
    Lista<std::size_t> sorvegek;
    // A joined table (blokk -1) or a block that cannot be read again gets only the generic text.
    if (blokk < 0 || !Blokk(blokk, szoveg, kezdet, sorvegek)) {
        return Tablanev(tabla) + "the table is incomplete";
    }
    Tabla ujra;
    ElemzesNyoma nyom;
    ujra.TablatKeszit(szoveg, nyom);
    const int fejSor = Sor(kezdet);
    const std::string fej = std::to_string(fejSor);

    // A header of spaces alone: the real header went into the data.
    std::size_t p = kezdet;
    while (p < hossz && adat[p] == ' ') ++p;
    // The header line held one or more spaces and then a line end. sorKozben means the block began
    // mid-line, right after the join line's ")".
    const bool uresFej = p < hossz && (adat[p] == '\n' || adat[p] == '\r') && p > kezdet;
    const bool sorKozben = kezdet > 0 && adat[kezdet - 1] != '\n';
    std::string megjegyzes;
    if (uresFej && sorKozben) {
        megjegyzes = " (the spaces after the join line's \")\" on line " + fej +
                     " were read as the header and the lines after it as data: remove them)";
    } else if (uresFej) {
        megjegyzes = " (line " + fej +
                     " holds only spaces, so it was read as the header and the lines after it "
                     "as data: remove the spaces)";
    }

    // The checks run in this order: no "(", then no ")", then an unclosed quote, then a short last
    // row, and otherwise the generic text.
    if (szoveg.find('(') == std::string::npos) {
        return Tablanev(tabla) + "its header on line " + fej + " has no \"(\"" + megjegyzes;
    }
    if (nyom.adatKezdete == ElemzesNyoma::NINCS) {
        return Tablanev(tabla) + "its header, which starts on line " + fej + ", has no \")\"" +
               megjegyzes;
    }
    // Every quote of the data part opens or closes a quoted value.
    bool nyitva = false;
    std::size_t nyitoPoz = 0;
    // Each quote flips the open state. The last opening quote is kept so its line can be named.
    for (std::size_t i = nyom.adatKezdete; i < szoveg.size(); ++i) {
        if (szoveg[i] != '\'') continue;
        nyitva = !nyitva;
        if (nyitva) nyitoPoz = i;
    }
    if (nyitva) {
        return Tablanev(tabla) + "a quote opened on line " +
               std::to_string(SzovegSora(kezdet, sorvegek, nyitoPoz)) + " never closes" +
               megjegyzes;
    }
    const int oszlopok = ujra.getOszlopokSzama();
    // The last token is a single "|" with exactly one byte after it in the text.
    const bool zaroJel = nyom.utolsoHossza == 1 && nyom.utolsoKezdete + 2 == szoveg.size() &&
                         szoveg[nyom.utolsoKezdete] == '|';
    // A last row with some but not all values is the only case reported with a count.
    if (zaroJel && nyom.utolsoOszlop > 0) {
        return Tablanev(tabla) + "its last row, which starts on line " +
               std::to_string(SzovegSora(kezdet, sorvegek, nyom.sorKezdete)) + ", has " +
               std::to_string(nyom.utolsoOszlop) + " of " + std::to_string(oszlopok) + " values" +
               megjegyzes;
    }
    return Tablanev(tabla) + "its data, which starts on line " + fej +
           ", does not end where a row of " + std::to_string(oszlopok) + " values would end" +
           megjegyzes;
}

std::string HibaReszletek::RosszErtek(const Tabla& tabla, int blokk, int oszlop) const {
    const std::string& nev = tabla.AttribNev(oszlop);
    const bool szam = tabla.SzamOszlop(oszlop);
    const std::string kell = "column \"" + nev + "\" is " + tabla.TipusSzoveg(oszlop) +
                             (szam ? ": its values take no quotes"
                                   : ": its values need single quotes (only a type that begins "
                                     "with a lowercase \"i\" takes unquoted values)");
    std::string szoveg;
    std::size_t kezdet = 0;
    Lista<std::size_t> sorvegek;
    if (blokk < 0 || !Blokk(blokk, szoveg, kezdet, sorvegek)) {
        return Tablanev(tabla) + "a value in the wrong form; " + kell;
    }
    Tabla ujra;
    ElemzesNyoma nyom;
    nyom.keresettOszlop = oszlop;
    nyom.keresettSzam = szam;
    ujra.TablatKeszit(szoveg, nyom);
    // A negative rosszSor means the second parse found no bad value in this column.
    if (nyom.rosszSor < 0) return Tablanev(tabla) + "a value in the wrong form; " + kell;
    const std::string ertek = szoveg.substr(nyom.rosszKezdete, nyom.rosszHossza);
    // A row that wraps over lines is named by the line it starts on as well.
    const int sor = SzovegSora(kezdet, sorvegek, nyom.rosszKezdete);
    // If the value's line differs from its row's first line, both are named.
    const int sorEleje = SzovegSora(kezdet, sorvegek, nyom.rosszSorKezdete);
    const std::string hol = sor == sorEleje ? "line " + std::to_string(sor)
                                            : "starting on line " + std::to_string(sorEleje) +
                                                  ", the value on line " + std::to_string(sor);
    return "table \"" + tabla.getNev() + "\", row " + std::to_string(nyom.rosszSor + 1) + " (" +
           hol +
           "): " + (ertek.empty() ? std::string("an empty value") : "the value " + Idezve(ertek)) +
           " in column \"" + nev + "\"; " + kell;
}
