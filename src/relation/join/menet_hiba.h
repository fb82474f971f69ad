#ifndef NATJOIN_RELATION_JOIN_MENET_HIBA_H_
#define NATJOIN_RELATION_JOIN_MENET_HIBA_H_

// What went wrong inside a join pass, handed back as a value: the engine and
// the row sources never end the run themselves; the pass that called them
// turns this into the run's message and its detail (see JoinMenetHiba).
struct MenetHiba {
    enum class Fajta {
        NINCS,             // nothing went wrong
        ATMENETI_IRAS,     // a temporary file could not be written
        ATMENETI_OLVASAS,  // a temporary file could not be read back
        BEMENET_OLVASAS,   // a table's rows could not be read again from the input's copy
        TUL_NAGY_SOR,      // a row read again holds 4 GiB or more
        TUL_SOK_SOR,       // a stored result would pass 2,147,483,647 rows
        KIMENET_IRAS,      // the output file could not be written
    };
    Fajta fajta = Fajta::NINCS;
    int kod = 0;  // the system's error number, where there is one

    static MenetHiba Iras(int kod) { return MenetHiba{Fajta::ATMENETI_IRAS, kod}; }
    static MenetHiba Olvasas(int kod) { return MenetHiba{Fajta::ATMENETI_OLVASAS, kod}; }
    static MenetHiba Van(Fajta fajta) { return MenetHiba{fajta, 0}; }
    explicit operator bool() const { return fajta != Fajta::NINCS; }
};

#endif  // NATJOIN_RELATION_JOIN_MENET_HIBA_H_
