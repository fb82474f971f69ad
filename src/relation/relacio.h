#ifndef NATJOIN_RELATION_RELACIO_H_
#define NATJOIN_RELATION_RELACIO_H_

#include <memory>
#include <string>

#include "containers/lista.h"
#include "containers/szoveg_index.h"
#include "relation/betoltes/bemenet_sorai.h"
#include "relation/join/join_menet.h"
#include "relation/join/menet_hiba.h"
#include "relation/join/menet_sema.h"
#include "relation/join/sor_forras.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/keret.h"
#include "table/kiirt_sorok.h"
#include "table/tabla.h"

class BemenetiFajl;
class KimenetiFajl;

// The last join pass while its rows are not produced yet: the writer streams
// them to the output without storing them.
struct FuggoEredmeny {
    std::unique_ptr<MenetSema> sema;
    std::unique_ptr<SorForras> forrasA;
    std::unique_ptr<SorForras> forrasB;
    std::unique_ptr<JoinMenet> menet;  // reads the sources and `sema`
    std::string neve;                  // the pass, for a detail line
};

// Relacio is the workspace of one run, in phases: loading (the constructor)
// gives the names of the join header and the tables; Join leaves the last
// pass pending; EredmenytFajlbaIr hands it, or the last table, to the writer.
// The schema lists hold the pair being joined.
//
// Invariant: tablakSzama == tablak.Elemszam() once the pending pass is built.
// Every error ends the run through Vegzetes (message, key wait, exit 1).
class Relacio {
  public:
    // Loads the input file: the join header into joinTablak, every table block
    // into tablak, reading the file once, in pieces; its bytes, as text mode
    // reads them, are kept for the writer's copy. Ends the run when the file
    // cannot be opened or read, or the join header is cut short by its end.
    // The memory budget is the run's default one (MemoriaKeret).
    explicit Relacio(const std::string& fajlnev);
    // Loads the same way from an input file already opened, for the output
    // `kimenet` (nullptr: opened by its name when it is written), within the
    // run's budget `keret`. Where the output is a temporary file already
    // open, the input's copy is written into it as the input is read instead
    // of being kept; where it was opened already (or failed to open), the
    // writer takes it as it is.
    Relacio(BemenetiFajl& fajl, KimenetiFajl* kimenet, const Keret& keret);
    Relacio(const Relacio&) = delete;
    Relacio& operator=(const Relacio&) = delete;
    ~Relacio();

    // The position of the last table named `nev`, or -100.
    int TablaSzam(const std::string& nev) const;

    // Joins the tables named in the join header pairwise from left to right;
    // the last table of tablak is then the result. Ends the run when a name
    // matches no table, a table cannot be joined, or a pass has no row.
    // The last pass's rows are produced when the writer writes them.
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

    // Writes a copy of the input file (as text mode read it) followed by the
    // last table to the output file `kimenetNev` and to standard output;
    // where the copy went into the output while loading, it is only echoed.
    // The output file replaces an existing one only once it is complete.
    // Ends the run when the last table is unsound or the output cannot be
    // created or written. The input file is not opened again.
    void EredmenytFajlbaIr(const std::string& bemenetNev, const std::string& kimenetNev);

    // The tables: the input's, then the result of the join so far (the
    // last pass's is written, not stored).
    const Lista<Tabla>& getTablak() const { return tablak; }
    int getTablakSzama() const { return tablakSzama; }
    // The input's bytes, as loading kept them.
    const BemenetBajtjai& getBemenet() const { return bemenet; }
    const Lista<std::string>& getJoinTablak() const { return joinTablak; }
    const Lista<std::string>& getAzonosAttribok() const { return azonosAttribok; }
    const Lista<std::string>& getEredmenyAttribok() const { return eredmenyAttribok; }
    const Lista<std::string>& getEredmenyTipusok() const { return eredmenyTipusok; }

  private:
    // Reads the file's pieces through the loader; the copy goes where `bemenet` says.
    void Betolt(BemenetiFajl& fajl);
    // Ends the run when the table at `pozicio` cannot be written or, with
    // `semaIs`, joined. An input table is checked for joining once; a result
    // the join built from cells is sound by its making.
    void Ellenoriz(int pozicio, bool semaIs);
    // The block an input table was read from, -1 for a result.
    int Blokkja(int pozicio) const { return pozicio < bemenetiTablak ? pozicio : -1; }
    // The rows of the table at `pozicio`, wherever they are.
    std::unique_ptr<SorForras> Forras(int pozicio);
    // Files `eredmeny` as the newest result: after the input tables where
    // `elso` (the first), else in the previous result's place at the end of
    // tablak. `sorok` holds its rows where they are in a temporary file;
    // `szovegbol` says it was parsed from its text.
    void EredmenytFelvesz(Tabla&& eredmeny, bool elso, std::unique_ptr<KiirtSorok> sorok,
                          bool szovegbol);
    // Ends the run for what went wrong in the pass named `menet`.
    [[noreturn]] void MenetHibaja(const MenetHiba& hiba, const std::string& menet) const;

    // The run's memory budget.
    Keret keret;
    // The input's bytes.
    BemenetBajtjai bemenet;
    // Where the rows of an input table not held are read again from.
    BemenetSorai bemenetSorai{bemenet};
    KimenetiFajl* kimenet = nullptr;
    int tablakSzama = 0;
    Lista<std::string> joinTablak;
    Lista<Tabla> tablak;
    Lista<std::string> azonosAttribok;
    Lista<std::string> eredmenyAttribok;
    Lista<std::string> eredmenyTipusok;
    // The last pass while it is pending.
    std::unique_ptr<FuggoEredmeny> fuggo;
    // How many tables the input file holds: tablak's first ones, block by block.
    int bemenetiTablak = 0;
    // The last position of every input table's name.
    SzovegIndex<int> nevIndex;
    // Per input table: checked for joining already.
    std::unique_ptr<bool[]> ellenorzott;
    // The result at the end of tablak was parsed from its text, so it is
    // checked as an input table is.
    bool eredmenySzovegbol = false;
    // The rows of the result at the end of tablak, where they did not fit in
    // memory (the table is Lusta).
    std::unique_ptr<KiirtSorok> kiirt;
};

#endif  // NATJOIN_RELATION_RELACIO_H_
