// libFuzzer target: the fuzzer's bytes are an input file, run through the
// program's own run (Futtat): the input read in pieces with its copy written
// into the output's temporary file, every join pass, the writer and the
// rename. A fatal message ends the run by throwing instead of exiting, so the
// fuzzer goes on; anything else that escapes is a finding.
//
// Each input may only produce so much: stored results stop at a small memory
// budget and the output file at a small size, both with the program's own
// messages, so that an input of a few hundred bytes that multiplies rows pass
// after pass costs milliseconds, not seconds, and the fuzzer keeps its speed.
#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <new>
#include <stdexcept>
#include <streambuf>
#include <string>

#include "relation/futas.h"
#include "rendszer/memoria.h"
#include "rendszer/vegzetes.h"

namespace {

struct FuzzFutasVege {};

// Swallows standard output and the detail lines on standard error: the echo
// of every run would drown the fuzzer's log.
class Nyelo : public std::streambuf {
  protected:
    int overflow(int c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// Where the input and the output lie: TMPDIR, else /dev/shm where it takes
// files (memory, so that the output's flush to the disk at the end of each
// run costs nothing and the fuzzer keeps its speed), else /tmp.
const std::string& Munkamappa() {
    static const std::string mappa = [] {
        const char* tmp = std::getenv("TMPDIR");
        const char* hely = tmp != nullptr                  ? tmp
                           : access("/dev/shm", W_OK) == 0 ? "/dev/shm"
                                                           : "/tmp";
        return std::string(hely) + "/natjoin_fuzz_" + std::to_string(getpid());
    }();
    return mappa;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* adat, std::size_t meret) {
    static Nyelo nyelo;
    static bool kesz = [] {
        FutasVegetBeallit([] { throw FuzzFutasVege{}; });
        // Joins that multiply rows stop at this budget with the program's own
        // message, and so do the hash tables built on such results.
        MemoriaKeretetBeallit(std::uint64_t(1) << 20);
        struct rlimit fajlMeret = {rlim_t(1) << 20, rlim_t(1) << 20};
        setrlimit(RLIMIT_FSIZE, &fajlMeret);
        std::signal(SIGXFSZ, SIG_IGN);
        std::cout.rdbuf(&nyelo);
        std::cerr.rdbuf(&nyelo);
        // The two files go when the fuzzer ends (in /dev/shm they take memory).
        Munkamappa();
        std::atexit([] {
            std::remove((Munkamappa() + ".in").c_str());
            std::remove((Munkamappa() + ".out").c_str());
        });
        return true;
    }();
    (void)kesz;
    const std::string be = Munkamappa() + ".in";
    const std::string ki = Munkamappa() + ".out";
    std::ofstream(be, std::ios::binary)
        .write(reinterpret_cast<const char*>(adat), std::streamsize(meret));
    try {
        Futtat(be, ki, false);
    } catch (const FuzzFutasVege&) {
    } catch (const std::bad_alloc&) {
        // The program reports this as "Nincs eleg memoria!"; not a finding.
    } catch (const std::length_error&) {
    }
    return 0;
}
