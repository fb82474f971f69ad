#ifndef NATJOIN_RENDSZER_SORREND_H_
#define NATJOIN_RENDSZER_SORREND_H_

#include <cstddef>

#ifndef _WIN32
#include <pthread.h>
#endif

// The turns of a phase's units (MindetElvegez) at handing on what they
// made: unit k hands on only once units 0 .. k-1 are done, so that their
// pieces come out in the units' order whichever threads ran them. A unit
// may wait for its turn as often as it likes; once it has its turn it keeps
// it until Kesz. Units are taken in order, so the unit whose turn it is has
// always been taken already: nobody waits for a unit that never comes.
class Sorrend {
  public:
    Sorrend();
    Sorrend(const Sorrend&) = delete;
    Sorrend& operator=(const Sorrend&) = delete;
    ~Sorrend();

    // Waits until it is unit `egyseg`'s turn. False when the phase was
    // stopped (Megallit) before that.
    bool Var(std::size_t egyseg);
    // True iff it is unit `egyseg`'s turn now (and the phase goes on); no wait.
    bool Sorra(std::size_t egyseg);
    // Unit `egyseg` is done: the next one's turn.
    void Kesz(std::size_t egyseg);
    // Stops the phase: every wait from now on returns false (a unit failed).
    void Megallit();

  private:
    std::size_t soron = 0;  // the unit whose turn it is
    bool megallt = false;
#ifndef _WIN32
    pthread_mutex_t zar;
    pthread_cond_t jelzes;
#endif
};

#endif  // NATJOIN_RENDSZER_SORREND_H_
