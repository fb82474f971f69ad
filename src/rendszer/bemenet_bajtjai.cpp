#include "rendszer/bemenet_bajtjai.h"

#include "rendszer/kimeneti_fajl.h"

bool BemenetBajtjai::Hozzaad(const char* adat, std::size_t darab) {
    hossz += darab;
    if (masolat != nullptr) return masolat->Ir(adat, darab);
    if (sajat != nullptr) {
        if (sajat->Ir(adat, darab)) return true;
        sajatHibas = true;
        return false;
    }
    tar.Hozzaad(adat, darab);
#ifdef _WIN32
    sajatNemLehet = true;  // there the input's copy stays in memory
#endif
    if (sajatNemLehet || tar.Hossz() <= memoriaig) return true;
    // Too much to hold: the bytes so far move into a file of the run's own.
    std::unique_ptr<AtmenetiFajl> fajl(new AtmenetiFajl);
    if (!fajl->Letrehoz()) {
        sajatNemLehet = true;  // they stay in memory, as on Windows
        return true;
    }
    sajat = std::move(fajl);
    const bool jo = sajat->Ir(tar.Adat(), tar.Hossz());
    tar = BajtTar();
    if (!jo) sajatHibas = true;
    return jo;
}

bool BemenetBajtjai::Lezar() {
    if (sajat == nullptr) return true;
    if (sajat->Urit()) return true;
    sajatHibas = true;
    return false;
}

bool BemenetBajtjai::Megvan() const {
    if (masolat != nullptr) return !masolat->Hibas();
    return !sajatHibas;
}

bool BemenetBajtjai::Olvaso::Darab(void* forras, const char** eleje, std::size_t* hossz) {
    Olvaso& o = *static_cast<Olvaso*>(forras);
    const BemenetBajtjai& b = o.bajtok;
    if (!b.Fajlban()) {
        // Held in memory: one piece, all of it.
        if (o.honnan >= b.tar.Hossz()) return false;
        *eleje = b.tar.Adat() + o.honnan;
        *hossz = b.tar.Hossz() - std::size_t(o.honnan);
        o.honnan = b.tar.Hossz();
        return true;
    }
    // The file goes on past the copy where it is the output's: the output's
    // own lines follow it there.
    if (o.honnan >= b.hossz) return false;
    constexpr std::size_t DARAB = std::size_t(1) << 16;
    const std::size_t darab =
        b.hossz - o.honnan < DARAB ? static_cast<std::size_t>(b.hossz - o.honnan) : DARAB;
    if (!o.puffer) o.puffer.reset(new char[DARAB]);
    long long kapott = -1;
    if (b.masolat != nullptr) {
        kapott = b.masolat->Visszaolvas(o.honnan, o.puffer.get(), darab);
    } else if (b.sajat->Urit()) {
        kapott = b.sajat->Olvas(o.honnan, o.puffer.get(), darab);
    }
    if (kapott <= 0) {
        o.hibas = true;  // short of the end the file holds
        return false;
    }
    *eleje = o.puffer.get();
    *hossz = static_cast<std::size_t>(kapott);
    o.honnan += *hossz;
    return true;
}
