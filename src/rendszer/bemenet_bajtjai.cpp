#include "rendszer/bemenet_bajtjai.h"

#include "rendszer/kimeneti_fajl.h"

bool BemenetBajtjai::Megvan() const { return masolat == nullptr || !masolat->Hibas(); }

bool BemenetBajtjai::Olvaso::Darab(void* forras, const char** eleje, std::size_t* hossz) {
    Olvaso& o = *static_cast<Olvaso*>(forras);
    if (o.bajtok.masolat == nullptr) {
        // Held in memory: one piece, all of it.
        const BajtTar& tar = o.bajtok.tar;
        if (o.honnan >= tar.Hossz()) return false;
        *eleje = tar.Adat() + o.honnan;
        *hossz = tar.Hossz() - o.honnan;
        o.honnan = tar.Hossz();
        return true;
    }
    constexpr std::size_t DARAB = std::size_t(1) << 16;
    if (!o.puffer) o.puffer.reset(new char[DARAB]);
    const long long kapott = o.bajtok.masolat->Visszaolvas(o.honnan, o.puffer.get(), DARAB);
    if (kapott <= 0) return false;
    *eleje = o.puffer.get();
    *hossz = static_cast<std::size_t>(kapott);
    o.honnan += *hossz;
    return true;
}
