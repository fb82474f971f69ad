/*
 * Buffers bytes for the output file and has a background writer (hatter) write them, echoing each
 * piece to standard output. Two buffers of KAPACITAS bytes alternate: Kiir hands the full one to
 * the writer and switches, so filling goes on while it writes. Pieces of HATAR bytes or more skip
 * the buffer. Befejez flushes and waits, and Lezar also stops the writer.
 */
#include "relation/iro/kettos_kimenet.h"

#include <cstring>
#include <iostream>

#include "rendszer/haladas.h"

KettosKimenet::KettosKimenet(KimenetiFajl& fajl, bool visszhang)
    : fajl(fajl),
      visszhang(visszhang),
      pufferek(new char[2 * KAPACITAS]),
      puffer(pufferek.get()),
      hatter(&KettosKimenet::Kiiro, this) {}

bool KettosKimenet::Ir(const char* adat, std::size_t hossz) {
    if (hossz >= HATAR) {
        if (!Kiir()) return false;
        // The piece may not outlive this call: it is written before the return.
        irt += hossz;
        // The buffer is flushed first to keep byte order. The call then waits because the caller's
        // bytes are not kept.
        return hatter.Atad(adat, hossz) && hatter.Var();
    }
    if (hossz > KAPACITAS - meret && !Kiir()) return false;
    if (hossz > 0) std::memcpy(puffer + meret, adat, hossz);
    meret += hossz;
    return true;
}

bool KettosKimenet::SorVege() {
    if (meret == KAPACITAS && !Kiir()) return false;
    puffer[meret++] = '\n';
    return meret < HATAR || Kiir();
}

bool KettosKimenet::Kiir() {
    if (meret == 0) return true;
    HaladasBajtjai(irt += meret);
    if (!hatter.Atad(puffer, meret)) return false;
    // Switches to the other half of pufferek while the writer works on this one.
    puffer = puffer == pufferek.get() ? pufferek.get() + KAPACITAS : pufferek.get();
    meret = 0;
    return true;
}

bool KettosKimenet::Befejez() { return Kiir() && hatter.Var(); }

bool KettosKimenet::Lezar() {
    const bool jo = Befejez();
    hatter.Leallit();
    return jo;
}

bool KettosKimenet::MasolatotVisszhangoz(std::uint64_t osszes) {
    if (fajl.Hibas() || !Befejez()) return false;
    std::uint64_t honnan = 0;
    while (true) {
        // The file is read back into the buffer and echoed. Befejez ran first, so every pending
        // write is done.
        const long long kapott = fajl.Visszaolvas(honnan, puffer, KAPACITAS);
        if (kapott < 0) return false;
        if (kapott == 0) break;
        honnan += static_cast<std::uint64_t>(kapott);
        Haladas(MASOLAT_IRASA, honnan, osszes, "bytes");
        if (std::cout) std::cout.write(puffer, static_cast<std::streamsize>(kapott));
    }
    return true;
}

bool KettosKimenet::Kiiro(void* cel, const char* adat, std::size_t hossz) {
    KettosKimenet& k = *static_cast<KettosKimenet*>(cel);
    if (!k.fajl.Ir(adat, hossz)) return false;
    // No echo when the file itself is the console, which would print the bytes twice.
    if (k.visszhang && std::cout && !k.fajl.Konzol()) {
        std::cout.write(adat, static_cast<std::streamsize>(hossz));
    }
    return true;
}
