#ifndef NATJOIN_RELATION_FUTAS_H_
#define NATJOIN_RELATION_FUTAS_H_

#include <string>

// One run on an input and an output file name, from opening the input to the
// complete output, in its phases: the same-file check, loading (the input's
// copy written into the output's temporary file as it is read, where there is
// one), the join, the writer. Everything but the command line and the key
// wait; the program, the tests and the fuzzer run it alike. Ends the run
// through Vegzetes on every error. `alapertelmezett`: the input's name is the
// default one, which the detail of a missing input says.
void Futtat(const std::string& bemenetNev, const std::string& kimenetNev, bool alapertelmezett);

#endif  // NATJOIN_RELATION_FUTAS_H_
