#ifndef NATJOIN_RENDSZER_HATTER_IRAS_H_
#define NATJOIN_RENDSZER_HATTER_IRAS_H_

#include <cstddef>

// Writes pieces of output in a thread of its own, one piece at a time and in
// the order handed over, so that the caller prepares the next piece while
// the system copies the last one. Where threads are not available (or one
// cannot be started), each piece is written at once, in Atad.
//
// Once a write fails, no later piece is written, and Atad and Var say so.
class HatterIras {
  public:
    // Writes one piece; false when it failed.
    using Iro = bool (*)(void* cel, const char* adat, std::size_t hossz);

    HatterIras(Iro iro, void* cel);
    HatterIras(const HatterIras&) = delete;
    HatterIras& operator=(const HatterIras&) = delete;
    // Waits for the piece in hand, then stops the thread.
    ~HatterIras() { Leallit(); }

    // Waits until the previous piece is written, then hands over this one,
    // which must stay where it is until the next Atad or Var returns.
    // False once a write failed (this piece is then not written).
    bool Atad(const char* adat, std::size_t hossz);
    // Waits until every piece handed over is written; false once a write failed.
    bool Var();
    // Waits as Var, then stops the thread: later pieces are written in Atad.
    // (Before the run ends on an error, so that no thread outlives it.)
    void Leallit();

  private:
    struct Szal;
    Iro iro;
    void* cel;
    bool hibas = false;
    Szal* szal = nullptr;  // nullptr: pieces are written in Atad
};

// Stops the background writer whose thread runs, if any (its piece in hand
// written first), so that a fatal ending writes nothing beside it and leaves
// no thread behind. From the thread that made the writer.
void HatterIrastLeallit();

#endif  // NATJOIN_RENDSZER_HATTER_IRAS_H_
