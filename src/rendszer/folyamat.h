#ifndef NATJOIN_RENDSZER_FOLYAMAT_H_
#define NATJOIN_RENDSZER_FOLYAMAT_H_

#ifndef _WIN32
#include <signal.h>
#endif

// Prepares the process before it opens any file: standard input, output and
// error are open (on /dev/null where one was closed), so no file of the run
// can take their place; a console that goes away (SIGPIPE) or a file-size
// limit (SIGXFSZ) turns into a failed write instead of killing the run; and
// SIGINT, SIGTERM and SIGHUP remove the temporary output file before they
// end the process as they would have (unless they were ignored already, as
// under nohup). Once the output is in place (KimenetHelyenVan), those
// signals end the run with status 0 instead: the status says whether the new
// output is there.
void FolyamatotElokeszit();

#ifndef _WIN32
// Holds SIGINT, SIGTERM and SIGHUP back on this thread while it lives: one
// that comes meanwhile is delivered when it ends.
class MegszakitasVisszatartva {
  public:
    MegszakitasVisszatartva() {
        sigset_t jelzesek;
        sigemptyset(&jelzesek);
        sigaddset(&jelzesek, SIGINT);
        sigaddset(&jelzesek, SIGTERM);
        sigaddset(&jelzesek, SIGHUP);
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
