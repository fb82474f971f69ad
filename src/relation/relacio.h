#ifndef NATJOIN_RELATION_RELACIO_H_
#define NATJOIN_RELATION_RELACIO_H_

#include <istream>
#include <memory>
#include <ostream>
#include <string>

#include "containers/bajt_tar.h"
#include "containers/lista.h"
#include "containers/szoveg_index.h"
#include "table/tabla.h"

class BemenetiFajl;
class Betolto;
class KimenetiFajl;

// Relacio is the workspace of one run: the names of the join header, the
// loaded tables, and the schema lists of the pair being joined.
//
// Invariant: tablakSzama == tablak.Elemszam().
// Every error ends the run through Vegzetes (message, key wait, exit 1).
class JoinTerv;

// The header text of a table: name(attribute type, attribute type, ...).
// REQUIRES: both lists have the same length.
std::string FejlecSzoveg(const std::string& nev, const Lista<std::string>& attribok,
                         const Lista<std::string>& tipusok);

class Relacio {
  public:
    // Loads the input file: the join header into joinTablak, every table block
    // into tablak. The file is read once, and its bytes are kept for the
    // writer's copy. Ends the run when the file cannot be opened or read, or
    // the join header is cut short by the end of the file.
    explicit Relacio(const std::string& fajlnev);
    // Loads the same way from an input file already opened. With `masolat`,
    // the input's copy is written into that output file as the input is read
    // (its bytes are not kept), and the writer completes that file.
    explicit Relacio(BemenetiFajl& fajl, KimenetiFajl* masolat = nullptr);
    // Loads the same way from a byte source.
    explicit Relacio(std::istream& forras);
    Relacio(const Relacio&) = delete;
    Relacio& operator=(const Relacio&) = delete;
    ~Relacio();

    // The position of the last table named `nev`, or -100.
    int TablaSzam(const std::string& nev) const;

    // Joins the tables named in the join header pairwise from left to right;
    // the last table of tablak is then the result. Ends the run when a name
    // matches no table, a table cannot be joined, or a pass has no row.
    // The last pass's rows are produced when the writer or getTablak needs them.
    void Join();

    // Appends the common attribute names of the tables at `a` and `b` to
    // azonosAttribok; returns them as a word list ("-1" when there is none).
    std::string AzonosAttrib(int a, int b);
    // Appends the result attribute names to eredmenyAttribok; returns them as a word list.
    std::string EredmenyAttrib(int a, int b);
    // Replaces eredmenyTipusok by a's types, then the types of b's columns
    // whose names are not common (positions looked up in table `c`).
    void EredmenyTipus(int a, int b, int c);
    // The cell at `sor`, `oszlop` of the table at `tabla`.
    std::string ElemetLekerdez(int tabla, int sor, int oszlop) const;

    // Writes a copy of the input file (the bytes loaded, as text mode reads
    // them) followed by the last table to the output file and to standard
    // output; where the copy went into the output while loading, it is only
    // echoed. The output file replaces an existing one only once it is
    // complete. Ends the run when the last table is unsound or the output
    // cannot be created or written. `bemenetNev` is not opened again.
    void EredmenytFajlbaIr(const std::string& bemenetNev, const std::string& kimenetNev);

    // The table list, with the join's result built.
    const Lista<Tabla>& getTablak() {
        FuggotEpit();
        return tablak;
    }
    int getTablakSzama() {
        FuggotEpit();
        return tablakSzama;
    }
    const Lista<std::string>& getJoinTablak() const { return joinTablak; }
    const Lista<std::string>& getAzonosAttribok() const { return azonosAttribok; }
    const Lista<std::string>& getEredmenyAttribok() const { return eredmenyAttribok; }
    const Lista<std::string>& getEredmenyTipusok() const { return eredmenyTipusok; }

  private:
    void Betolt(Betolto& betolto);
    // Loads from the input's bytes held in `bemenet`.
    void BemenetbolBetolt();
    // The input's bytes for an error report (read back from the output file
    // when they went there).
    const BajtTar& BemenetBajtjai() const;
    // Builds the pending result of the last pass into tablak.
    void FuggotEpit();
    // Ends the run when table `pozicio` cannot be written or joined.
    void TablatEllenoriz(int pozicio, bool semaIs) const;
    // The detail lines of a join-line name that matches no table, and of an empty pass.
    std::string NevHiba(const std::string& nev) const;
    std::string UresJoinOka(int posA, int posB) const;

    // The input file's bytes, as read; empty when they went into `masolat`.
    BajtTar bemenet;
    KimenetiFajl* masolat = nullptr;
    mutable BajtTar masolatBajtok;
    mutable bool masolatBetoltve = false;
    int tablakSzama = 0;
    Lista<std::string> joinTablak;
    Lista<Tabla> tablak;
    Lista<std::string> azonosAttribok;
    Lista<std::string> eredmenyAttribok;
    Lista<std::string> eredmenyTipusok;
    // The last pass's result while it is pending, and whether the previous
    // result still waits to be removed from tablak.
    std::unique_ptr<JoinTerv> fuggoTerv;
    bool fuggoTorles = false;
    // How many tables the input file holds: tablak's first ones, block by block.
    int bemenetiTablak = 0;
    // The last position of every input table's name.
    SzovegIndex<int> nevIndex;
};

#endif  // NATJOIN_RELATION_RELACIO_H_
