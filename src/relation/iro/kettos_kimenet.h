#ifndef NATJOIN_RELATION_IRO_KETTOS_KIMENET_H_
#define NATJOIN_RELATION_IRO_KETTOS_KIMENET_H_

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include "rendszer/hatter_iras.h"
#include "rendszer/kimeneti_fajl.h"

// Sends text to the output file and to standard output in large pieces. Each
// piece reaches the file before the console, so a failed write is known
// before that piece is echoed. A piece too long for the buffer (a long
// cell, a unit's rows, the input's copy) goes out from where it lies. Once
// the console cannot be written (a closed pipe), the echo stops and the file
// is still completed. Where the file is the console's own (/dev/stdout),
// there is no echo: the text is there once. A full buffer is written in the
// background while the other one fills.
//
// Without the echo (`visszhang` false) the text goes to the file alone.
//
// Every write says whether it went through: false once a write of the file
// failed (the file's Hibakod says why); nothing more is written after that.
// Used by one thread at a time.
class KettosKimenet {
  public:
    explicit KettosKimenet(KimenetiFajl& fajl, bool visszhang = true);
    KettosKimenet(const KettosKimenet&) = delete;
    KettosKimenet& operator=(const KettosKimenet&) = delete;

    // Adds text; a long piece goes out at once, from where it lies (it may be
    // reused once the call returns).
    bool Ir(const char* adat, std::size_t hossz);
    bool Ir(std::string_view szoveg) { return Ir(szoveg.data(), szoveg.size()); }
    // Adds a line end.
    bool SorVege();
    // Writes what is left and waits until everything is written.
    bool Befejez();
    // The same, and no thread is left: the output is complete.
    bool Lezar();
    // The file already holds the input's copy: it is read back for the
    // console alone.
    bool MasolatotVisszhangoz(std::uint64_t osszes);
    // How many bytes were handed to the file so far (any thread may ask).
    std::uint64_t Irt() const { return irt.load(std::memory_order_relaxed); }

  private:
    // Pieces go out at HATAR bytes or more; the buffer holds twice that, so
    // a piece shorter than HATAR always fits after a flush.
    static constexpr std::size_t HATAR = 1 << 19;
    static constexpr std::size_t KAPACITAS = 2 * HATAR;

    // Hands the buffer to the background and goes on in the other one.
    bool Kiir();
    // One piece to the file, then to the console (in the background).
    static bool Kiiro(void* cel, const char* adat, std::size_t hossz);

    KimenetiFajl& fajl;
    const bool visszhang;
    std::unique_ptr<char[]> pufferek;  // two buffers of KAPACITAS
    char* puffer;                      // the one being filled
    std::size_t meret = 0;
    std::atomic<std::uint64_t> irt{0};  // bytes handed on so far
    HatterIras hatter;
};

#endif  // NATJOIN_RELATION_IRO_KETTOS_KIMENET_H_
