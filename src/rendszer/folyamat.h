#ifndef NATJOIN_RENDSZER_FOLYAMAT_H_
#define NATJOIN_RENDSZER_FOLYAMAT_H_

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

#endif  // NATJOIN_RENDSZER_FOLYAMAT_H_
