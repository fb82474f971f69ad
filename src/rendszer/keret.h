#ifndef NATJOIN_RENDSZER_KERET_H_
#define NATJOIN_RENDSZER_KERET_H_

#include <cstdint>

// The memory budget of one run, made once (from NATJOIN_MEMORY, the memory
// cgroup and the address-space limit: MemoriaKeret) and handed to whoever
// takes memory. Every share of it is named here, in one place.
class Keret {
  public:
    explicit Keret(std::uint64_t bajt) : osszes(bajt > 0 ? bajt : 1) {}

    // The whole budget.
    std::uint64_t Osszes() const { return osszes; }
    // What the loaded tables' values may take in all; past it a table drops
    // its values and reads them again from the input's copy.
    std::uint64_t Tablak() const { return osszes / 2; }
    // How much of the input's copy is held in memory where it has no file
    // yet (the output is written directly); past it the copy moves to a
    // temporary file.
    std::uint64_t BemenetMasolat() const { return osszes / 8 > 4096 ? osszes / 8 : 4096; }
    // What a join pass may take beside `foglalt` bytes held already (the
    // input tables, the previous result); whatever those take, a pass may
    // take a sixteenth of the budget, so that a small one never fails for
    // the input's size alone.
    std::uint64_t Menet(std::uint64_t foglalt) const {
        const std::uint64_t szabad = osszes > foglalt ? osszes - foglalt : 0;
        return szabad > osszes / 16 ? szabad : osszes / 16;
    }
    // The most a pass's parts take where they are held in memory instead of
    // in temporary files (a part of `menet`, a pass's share).
    static std::uint64_t ReszekMemoriaban(std::uint64_t menet) {
        const std::uint64_t legfeljebb = std::uint64_t(64) << 20;
        return menet / 2 < legfeljebb ? menet / 2 : legfeljebb;
    }
    // What the buffers of a pass's open temporary files take in all (of
    // `menet`, the pass's share).
    static std::uint64_t Pufferek(std::uint64_t menet) { return menet / 8; }

  private:
    std::uint64_t osszes;
};

#endif  // NATJOIN_RENDSZER_KERET_H_
