#include "rendszer/elolvaso.h"

#include "rendszer/haladas.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/szalak.h"

#ifndef _WIN32
#include <pthread.h>

#include "rendszer/szal.h"
#endif

bool Elolvaso::Beolvas(char* cel, std::size_t* hossz, Allapot& allapot) {
    const bool van = fajl.Olvas(cel, HELY_MERET, hossz);
    allapot.sajatHibas = bajtok.SajatHibas();
    allapot.sajatHibakod = bajtok.Sajat() != nullptr ? bajtok.Sajat()->Hibakod() : 0;
    allapot.ismertVegenTul = van && fajl.IsmertVegenTul();
    allapot.fajlban = bajtok.Fajlban();
    allapot.megvan = bajtok.Megvan();
    allapot.olvasott = fajl.Olvasott();
    allapot.meret = fajl.Meret();
    return van;
}

#ifndef _WIN32

// The ring of pieces between the reading thread and the loader.
struct Elolvaso::Szal {
    Elolvaso* olvaso;
    pthread_t azonosito;
    pthread_mutex_t zar = PTHREAD_MUTEX_INITIALIZER;
    pthread_cond_t jelzes = PTHREAD_COND_INITIALIZER;
    std::unique_ptr<char[]> pufferek;
    std::size_t hosszak[HELYEK];
    Allapot allapotok[HELYEK];
    int irt = 0;                // pieces read so far
    int vett = 0;               // pieces the loader took (the last of them still in use)
    bool vege = false;          // the reader met the end (or stops there)
    bool masolatHibas = false;  // the copy's write into the output failed
    bool elvetve = false;       // and the loader removed that file
    bool megall = false;        // the loader wants no more
    std::exception_ptr hiba;

    static void* Fut(void* arg) {
        Szal& s = *static_cast<Szal*>(arg);
        while (true) {
            pthread_mutex_lock(&s.zar);
            // The slot of the piece in use stays; the others may be filled.
            while (!s.megall && s.irt - s.vett >= HELYEK - 1) pthread_cond_wait(&s.jelzes, &s.zar);
            const bool tovabb = !s.megall;
            pthread_mutex_unlock(&s.zar);
            if (!tovabb) break;
            const int hely = s.irt % HELYEK;
            bool van = false;
            Allapot allapot;
            std::size_t hossz = 0;
            std::exception_ptr hiba;
            try {
                van = s.olvaso->Beolvas(s.pufferek.get() + std::size_t(hely) * HELY_MERET, &hossz,
                                        allapot);
            } catch (...) {
                hiba = std::current_exception();
            }
            pthread_mutex_lock(&s.zar);
            if (s.olvaso->bajtok.Masolat() != nullptr && s.olvaso->bajtok.Masolat()->Hibas()) {
                s.masolatHibas = true;
            }
            if (van) {
                s.hosszak[hely] = hossz;
                s.allapotok[hely] = allapot;
                ++s.irt;
            }
            // Past the end the input was known to have, the loader ends the
            // run at this piece: nothing more is read.
            if (!van || hiba || allapot.ismertVegenTul) s.vege = true;
            s.hiba = hiba;
            pthread_cond_broadcast(&s.jelzes);
            const bool kesz = s.vege;
            pthread_mutex_unlock(&s.zar);
            if (kesz) break;
        }
        return nullptr;
    }
};

Elolvaso::Elolvaso(BemenetiFajl& fajl, const BemenetBajtjai& bajtok) : fajl(fajl), bajtok(bajtok) {
    if (SzalakSzama() < 2) return;
    Szal* uj = new Szal;
    uj->olvaso = this;
    uj->pufferek.reset(new char[std::size_t(HELYEK) * HELY_MERET]);
    if (!SzalatIndit(uj->azonosito, &Szal::Fut, uj)) {
        delete uj;
        return;
    }
    szal = uj;
}

void Elolvaso::Befejez() {
    if (szal == nullptr) return;
    pthread_mutex_lock(&szal->zar);
    szal->megall = true;
    pthread_cond_broadcast(&szal->jelzes);
    pthread_mutex_unlock(&szal->zar);
    pthread_join(szal->azonosito, nullptr);
    delete szal;
    szal = nullptr;
}

Elolvaso::~Elolvaso() { Befejez(); }

bool Elolvaso::Darab(void* forras, const char** eleje, std::size_t* hossz) {
    Elolvaso& o = *static_cast<Elolvaso*>(forras);
    if (o.szal == nullptr) {
        if (!o.egyPuffer) o.egyPuffer.reset(new char[HELY_MERET]);
        if (!o.Beolvas(o.egyPuffer.get(), hossz, o.utolso)) return false;
        *eleje = o.egyPuffer.get();
    } else {
        Szal& s = *o.szal;
        pthread_mutex_lock(&s.zar);
        // The piece given last is free again.
        if (s.vett > 0) pthread_cond_broadcast(&s.jelzes);
        while (s.vett == s.irt && !s.vege) {
            if (s.masolatHibas && !s.elvetve) {
                // The copy's write failed on the reading thread, which only
                // emptied the output's temporary file (and writes it no
                // more): it is removed here, before waiting for an input
                // that may give more only much later.
                s.elvetve = true;
                pthread_mutex_unlock(&s.zar);
                o.bajtok.Masolat()->HibasatElvet();
                pthread_mutex_lock(&s.zar);
                continue;
            }
            pthread_cond_wait(&s.jelzes, &s.zar);
        }
        const bool van = s.vett < s.irt;
        std::exception_ptr hiba = van ? nullptr : s.hiba;
        int hely = 0;
        if (van) {
            hely = s.vett % HELYEK;
            ++s.vett;
            *hossz = s.hosszak[hely];
            o.utolso = s.allapotok[hely];
            pthread_cond_broadcast(&s.jelzes);
        }
        pthread_mutex_unlock(&s.zar);
        if (hiba) std::rethrow_exception(hiba);
        if (!van) {
            o.Befejez();
            return false;
        }
        *eleje = s.pufferek.get() + std::size_t(hely) * HELY_MERET;
    }
    Haladas("reading the input", o.utolso.olvasott, o.utolso.meret, "bytes");
    return true;
}

#else  // _WIN32: the pieces are read in Darab.

struct Elolvaso::Szal {};

Elolvaso::Elolvaso(BemenetiFajl& fajl, const BemenetBajtjai& bajtok) : fajl(fajl), bajtok(bajtok) {}

Elolvaso::~Elolvaso() = default;

void Elolvaso::Befejez() {}

bool Elolvaso::Darab(void* forras, const char** eleje, std::size_t* hossz) {
    Elolvaso& o = *static_cast<Elolvaso*>(forras);
    if (!o.egyPuffer) o.egyPuffer.reset(new char[HELY_MERET]);
    if (!o.Beolvas(o.egyPuffer.get(), hossz, o.utolso)) return false;
    *eleje = o.egyPuffer.get();
    Haladas("reading the input", o.utolso.olvasott, o.utolso.meret, "bytes");
    return true;
}

#endif
