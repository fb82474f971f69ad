/*
 * Copies bytes from a stream buffer through a fixed buffer. Olvas refills it with Tolt when empty
 * and passes each carriage return through Kovetkezo, so line ends come out as in text mode.
 */
#include "relation/szoveg_olvaso.h"

#include <cstring>

bool SzovegOlvaso::Tolt() {
    std::streamsize kapott = forras->sgetn(puffer, sizeof puffer);
    poz = 0;
    // A negative count from sgetn counts as none read, which ends Olvas's loop.
    hossz = kapott > 0 ? static_cast<std::size_t>(kapott) : 0;
    olvasott += hossz;
    return hossz > 0;
}

std::size_t SzovegOlvaso::Olvas(char* cel, std::size_t legfeljebb) {
    std::size_t irt = 0;
    while (irt < legfeljebb) {
        if (poz == hossz && !Tolt()) break;
        std::size_t darab = hossz - poz;
        if (darab > legfeljebb - irt) darab = legfeljebb - irt;
        const char* kezdet = puffer + poz;
        // Bytes before the first CR are copied in one go, and the CR goes through Kovetkezo.
        const void* cr = std::memchr(kezdet, '\r', darab);
        std::size_t szakasz = cr ? static_cast<const char*>(cr) - kezdet : darab;
        std::memcpy(cel + irt, kezdet, szakasz);
        irt += szakasz;
        poz += szakasz;
        if (cr != nullptr) cel[irt++] = static_cast<char>(Kovetkezo());
    }
    return irt;
}
