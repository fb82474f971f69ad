#ifndef NATJOIN_RENDSZER_FOLYAMAT_H_
#define NATJOIN_RENDSZER_FOLYAMAT_H_

#ifndef _WIN32
#include <signal.h>
#endif

// Prepares the process before it opens any file: standard input, output and
// error are open (on /dev/null where one was closed), so no file of the run
// can take their place; a console that goes away (SIGPIPE) or a file-size
// limit (SIGXFSZ) turns into a failed write instead of killing the run; and
// every other signal whose default action ends the process removes the
// run's temporary files before it ends the process as it would have, a core
// dump included. A signal that is not at its default action when the run
// starts is left as it is: one ignored stays ignored (as under nohup), one
// with a handler (a sanitizer's, a profiler's) keeps it. Once the output is
// in place (KimenetHelyenVan), the signals that come from outside
// (MegszakitoJelzesek) end the run with status 0 instead: the status says
// whether the new output is there. A fault of the program itself (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP, SIGSYS) always ends it as such
// a fault does.
void FolyamatotElokeszit();

#ifndef _WIN32
// Fills `jelzesek` with the signals that end the process by default and come
// from outside it: from a terminal (SIGINT, SIGQUIT, SIGHUP), kill (SIGTERM,
// SIGUSR1, SIGUSR2, the real-time signals, ...), a timer (SIGALRM,
// SIGVTALRM, SIGPROF) or a limit (SIGXCPU). Only the run's own thread takes
// them: helper threads start with them blocked.
void MegszakitoJelzesek(sigset_t& jelzesek);

// Holds the signals of MegszakitoJelzesek back on this thread while it
// lives: one that comes meanwhile is delivered when it ends.
class MegszakitasVisszatartva {
  public:
    MegszakitasVisszatartva() {
        sigset_t jelzesek;
        MegszakitoJelzesek(jelzesek);
        pthread_sigmask(SIG_BLOCK, &jelzesek, &korabbi);
    }
    MegszakitasVisszatartva(const MegszakitasVisszatartva&) = delete;
    MegszakitasVisszatartva& operator=(const MegszakitasVisszatartva&) = delete;
    ~MegszakitasVisszatartva() { pthread_sigmask(SIG_SETMASK, &korabbi, nullptr); }

  private:
    sigset_t korabbi;
};
#endif

#endif  // NATJOIN_RENDSZER_FOLYAMAT_H_
