// The input and output files: identity of the opened input, output written
// beside the old one and put in place only when complete.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "relation/diagnosztika/uzenetek.h"
#include "relation/relacio.h"
#include "rendszer/bemenet_bajtjai.h"
#include "rendszer/bemeneti_fajl.h"
#include "rendszer/folyamat.h"
#include "rendszer/keret.h"
#include "rendszer/kimeneti_fajl.h"
#include "rendszer/memoria.h"
#include "segito.h"

namespace fs = std::filesystem;

namespace {

// A fresh folder, removed with everything in it at the end of the test.
class MunkaMappa {
  public:
    MunkaMappa() {
        ut = fs::temp_directory_path() /
             ("natjoin_fajlok_" + std::to_string(getpid()) + "_" + std::to_string(sorszam++));
        fs::remove_all(ut);
        fs::create_directories(ut);
    }
    ~MunkaMappa() { fs::remove_all(ut); }
    std::string Ut(const std::string& nev) const { return (ut / nev).string(); }
    std::vector<std::string> Nevek() const {
        std::vector<std::string> nevek;
        for (const auto& bejegyzes : fs::directory_iterator(ut)) {
            nevek.push_back(bejegyzes.path().filename().string());
        }
        std::sort(nevek.begin(), nevek.end());
        return nevek;
    }

  private:
    static inline int sorszam = 0;
    fs::path ut;
};

void FajltIr(const std::string& ut, const std::string& tartalom) {
    std::ofstream(ut, std::ios::binary) << tartalom;
}

std::string FajltOlvas(const std::string& ut) {
    std::ifstream f(ut, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Loads, joins and writes as a run does; returns the fatal message or
// "(no error)". `atmenetibe`: as the program does, with the input's copy
// written into the temporary output file while the input is read; otherwise
// with the input held in memory until the writer opens the output.
std::string Futtatas(const std::string& be, const std::string& ki, bool atmenetibe) {
    return VegzetesUzenete([&] {
        if (!atmenetibe) {
            Relacio relacio(be);
            relacio.Join();
            relacio.EredmenytFajlbaIr(be, ki);
            return;
        }
        BemenetiFajl bemenet;
        ASSERT_TRUE(bemenet.Megnyit(be));
        KimenetiFajl kimenet;
        ASSERT_TRUE(kimenet.AtmenetitNyit(ki));
        Relacio relacio(bemenet, &kimenet, Keret(MemoriaKeret()));
        relacio.Join();
        relacio.EredmenytFajlbaIr(be, ki);
    });
}

}  // namespace

TEST(KimenetiFajlTest, AWriteFailingAtAnyPieceLeavesTheOldOutputAsItWas) {
    MunkaMappa mappa;
    std::string bemenet = "join(A, B)\n\nA(k int, v char(20))\n";
    for (int i = 0; i < 60000; ++i)
        bemenet += std::to_string(i) + ", 'first " + std::to_string(i) + "'\n";
    bemenet += "\nB(k int, w char(20))\n";
    for (int i = 0; i < 60000; ++i)
        bemenet += std::to_string(i) + ", 'second " + std::to_string(i) + "'\n";
    const std::string be = mappa.Ut("in.txt");
    const std::string ki = mappa.Ut("out.txt");
    FajltIr(be, bemenet);
    ASSERT_EQ(Futtatas(be, ki, false), "(no error)");
    const std::string teljes = FajltOlvas(ki);
    const std::string regi = "the old output\n";

    for (const bool atmenetibe : {false, true}) {
        int nedik = 1;
        for (;; ++nedik) {
            FajltIr(ki, regi);
            IrasHibatBeallit(nedik);
            const std::string uzenet = Futtatas(be, ki, atmenetibe);
            IrasHibatBeallit(0);
            if (uzenet == "(no error)") break;
            const std::string hol =
                "piece " + std::to_string(nedik) + (atmenetibe ? ", copied while read" : "");
            // What was echoed before the failure stays on the console.
            const std::string vart = FAJL_IRAS_HIBA;
            ASSERT_TRUE(uzenet.size() >= vart.size() &&
                        uzenet.compare(uzenet.size() - vart.size(), vart.size(), vart) == 0)
                << hol << ": " << uzenet.substr(uzenet.size() > 80 ? uzenet.size() - 80 : 0);
            EXPECT_EQ(FajltOlvas(ki), regi) << hol;
            EXPECT_EQ(mappa.Nevek(), (std::vector<std::string>{"in.txt", "out.txt"})) << hol;
        }
        EXPECT_GT(nedik, 5) << "the output should take several pieces";
        EXPECT_TRUE(FajltOlvas(ki) == teljes) << atmenetibe;
        EXPECT_EQ(mappa.Nevek(), (std::vector<std::string>{"in.txt", "out.txt"}));
    }
}

TEST(KimenetiFajlTest, TheOldOutputStaysUntilTheNewOneIsInPlace) {
    MunkaMappa mappa;
    const std::string ki = mappa.Ut("out.txt");
    FajltIr(ki, "old");
    {
        KimenetiFajl fajl;
        ASSERT_TRUE(fajl.Megnyit(ki));
        ASSERT_TRUE(fajl.Ir("new", 3));
        EXPECT_EQ(FajltOlvas(ki), "old");
        ASSERT_EQ(mappa.Nevek().size(), 2u);
        EXPECT_EQ(mappa.Nevek()[1].rfind("out.txt.natjoin-tmp-", 0), 0u) << mappa.Nevek()[1];
        ASSERT_TRUE(fajl.Lezar());
    }
    EXPECT_EQ(FajltOlvas(ki), "new");
    EXPECT_EQ(mappa.Nevek(), std::vector<std::string>{"out.txt"});

    // Given up before Lezar: the temporary file goes, the old output stays.
    {
        KimenetiFajl fajl;
        ASSERT_TRUE(fajl.Megnyit(ki));
        ASSERT_TRUE(fajl.Ir("newer", 5));
    }
    EXPECT_EQ(FajltOlvas(ki), "new");
    EXPECT_EQ(mappa.Nevek(), std::vector<std::string>{"out.txt"});
}

// A failed write gives the temporary file up at once (its room on the disk
// goes back), and the file then neither takes writes nor gets put in place.
TEST(KimenetiFajlTest, AFailedWriteRemovesTheTemporaryFileAtOnce) {
    MunkaMappa mappa;
    const std::string ki = mappa.Ut("out.txt");
    FajltIr(ki, "old");
    KimenetiFajl fajl;
    ASSERT_TRUE(fajl.AtmenetitNyit(ki));
    ASSERT_TRUE(fajl.Ir("new", 3));
    ASSERT_EQ(mappa.Nevek().size(), 2u);
    IrasHibatBeallit(1);
    EXPECT_FALSE(fajl.Ir("more", 4));
    IrasHibatBeallit(0);
    EXPECT_EQ(mappa.Nevek(), std::vector<std::string>{"out.txt"});
    EXPECT_TRUE(fajl.Hibas());
    EXPECT_FALSE(fajl.Kozvetlen());
    EXPECT_FALSE(fajl.Ir("more", 4));
    char puffer[8];
    EXPECT_EQ(fajl.Visszaolvas(0, puffer, sizeof puffer), -1);
    EXPECT_FALSE(fajl.Lezar());
    EXPECT_EQ(fajl.Hibakod(), ENOSPC);
    EXPECT_EQ(FajltOlvas(ki), "old");
    EXPECT_EQ(mappa.Nevek(), std::vector<std::string>{"out.txt"});
}

// Once the input's copy cannot be written, a regular file is still read to
// its end, so an error of the input comes first; a pipe, which might never
// end, is read no further than the next piece, and the failed write ends the
// run. The input's details then cannot name lines: its copy is gone.
TEST(KimenetiFajlTest, AFailedCopyEndsTheRunOnceMoreOfAnInputOfUnknownEndComes) {
    MunkaMappa mappa;
    std::string jo = "join(A)\n\nA(k int)\n";
    for (int i = 0; i < 200000; ++i) jo += std::to_string(i) + "\n";
    const std::string rossz = jo + "\nB(k int)\n'1\n";
    const std::string ki = mappa.Ut("out.txt");
    const std::string hibasTabla = HibasTabla("B");
    const std::string vart =
        "table \"B\": the table is incomplete (the line cannot be told: the "
        "input was not kept, and its copy could not be written into the "
        "output file)\n";
    struct Eset {
        const std::string* bemenet;
        bool csobol;
        std::string uzenet;
    };
    for (const Eset& eset : std::vector<Eset>{
             {&jo, false, FAJL_IRAS_HIBA},
             {&rossz, false, hibasTabla},
             {&jo, true, FAJL_IRAS_HIBA},
             {&rossz, true, FAJL_IRAS_HIBA},
         }) {
        // The writer of the pipe sees it closed early: a failed write, not a signal.
        const auto regiKezelo = std::signal(SIGPIPE, SIG_IGN);
        const std::string hol = std::string(eset.csobol ? "pipe" : "file") +
                                (eset.bemenet == &rossz ? ", input error at the end" : "");
        FajltIr(ki, "old");
        std::string be = mappa.Ut("in.txt");
        int csatorna[2] = {-1, -1};
        std::thread iro;
        std::size_t atadott = 0;
        if (eset.csobol) {
            ASSERT_EQ(pipe(csatorna), 0);
            be = "/dev/fd/" + std::to_string(csatorna[0]);
            iro = std::thread([&] {
                const std::string& szoveg = *eset.bemenet;
                while (atadott < szoveg.size()) {
                    const ssize_t irt =
                        write(csatorna[1], szoveg.data() + atadott, szoveg.size() - atadott);
                    if (irt <= 0) break;
                    atadott += static_cast<std::size_t>(irt);
                }
                close(csatorna[1]);
            });
        } else {
            FajltIr(be, *eset.bemenet);
        }
        VegzetesFigyelo figyelo;
        IrasHibatBeallit(1);
        try {
            BemenetiFajl bemenet;
            ASSERT_TRUE(bemenet.Megnyit(be));
            KimenetiFajl kimenet;
            ASSERT_TRUE(kimenet.AtmenetitNyit(ki));
            Relacio relacio(bemenet, &kimenet, Keret(MemoriaKeret()));
            relacio.Join();
            relacio.EredmenytFajlbaIr(be, ki);
            ADD_FAILURE() << hol << ": no error";
        } catch (const FutasVegeKivetel&) {
        }
        IrasHibatBeallit(0);
        EXPECT_EQ(figyelo.Kimenet(), eset.uzenet) << hol;
        if (eset.uzenet == hibasTabla) {
            // The join line's one name is not the last table's: that is warned of first.
            EXPECT_EQ(figyelo.Hibakimenet(),
                      "natjoin: warning: the join line names one table, \"A\": nothing is joined, "
                      "and the file's last table, \"B\", is written as the result\nnatjoin: " +
                          vart)
                << hol;
        }
        EXPECT_EQ(FajltOlvas(ki), "old") << hol;
        if (eset.csobol) {
            // What natjoin did not read is still in the pipe or was never written.
            close(csatorna[0]);
            iro.join();
            EXPECT_LT(atadott, eset.bemenet->size()) << hol << ": the whole input was read";
        }
        std::signal(SIGPIPE, regiKezelo);
        std::remove(mappa.Ut("in.txt").c_str());
        EXPECT_EQ(mappa.Nevek(), std::vector<std::string>{"out.txt"}) << hol;
    }
}

// The exit status says what happened to the output: a signal before the
// output is in place ends the run as the signal would, with the old output
// kept; one that comes once it is in place ends it with status 0.
TEST(KimenetiFajlTest, ASignalEndsTheRunWithZeroExactlyWhenTheNewOutputIsInPlace) {
    MunkaMappa mappa;
    const std::string ki = mappa.Ut("out.txt");
    FajltIr(ki, "old");
    EXPECT_EXIT(
        {
            FolyamatotElokeszit();
            KimenetiFajl fajl;
            if (!fajl.Megnyit(ki) || !fajl.Ir("new", 3)) std::_Exit(2);
            std::raise(SIGTERM);
            std::_Exit(3);
        },
        testing::KilledBySignal(SIGTERM), "");
    EXPECT_EQ(FajltOlvas(ki), "old");
    EXPECT_EQ(mappa.Nevek(), std::vector<std::string>{"out.txt"});

    // The signal comes during Lezar (it is held back until then): Lezar
    // completes, and the signal then ends the run with 0.
    EXPECT_EXIT(
        {
            FolyamatotElokeszit();
            sigset_t term;
            sigemptyset(&term);
            sigaddset(&term, SIGTERM);
            pthread_sigmask(SIG_BLOCK, &term, nullptr);
            KimenetiFajl fajl;
            if (!fajl.Megnyit(ki) || !fajl.Ir("new", 3)) std::_Exit(2);
            std::raise(SIGTERM);
            if (KimenetHelyenVan() || !fajl.Lezar() || !KimenetHelyenVan()) std::_Exit(3);
            pthread_sigmask(SIG_UNBLOCK, &term, nullptr);
            std::_Exit(4);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EQ(FajltOlvas(ki), "new");
    EXPECT_EQ(mappa.Nevek(), std::vector<std::string>{"out.txt"});
}

TEST(KimenetiFajlTest, WhatCannotBeCreated) {
    MunkaMappa mappa;
    fs::create_directories(mappa.Ut("folder"));
    for (const std::string nev : {"folder", "missing/out.txt"}) {
        KimenetiFajl fajl;
        EXPECT_FALSE(fajl.Megnyit(mappa.Ut(nev))) << nev;
        EXPECT_NE(fajl.Hibakod(), 0) << nev;
    }
    EXPECT_EQ(mappa.Nevek(), std::vector<std::string>{"folder"});
}

TEST(KimenetiFajlTest, ADeviceIsWrittenDirectly) {
    KimenetiFajl fajl;
    ASSERT_TRUE(fajl.Megnyit("/dev/null"));
    EXPECT_TRUE(fajl.Ir("x", 1));
    EXPECT_TRUE(fajl.Lezar());
    EXPECT_TRUE(fs::is_character_file("/dev/null"));
}

// The names of descriptors the process has open stand for those
// descriptors: the bytes go through them (at their offset), nothing is
// created beside them, and /dev and /proc get no new file.
TEST(KimenetiFajlTest, ANameOfAnOpenDescriptorIsWrittenThroughIt) {
    MunkaMappa mappa;
    const std::string cel = mappa.Ut("target.txt");
    FajltIr(cel, "");
    const int iro = open(cel.c_str(), O_WRONLY | O_APPEND);
    const int olvaso = open(cel.c_str(), O_RDONLY);
    ASSERT_GE(iro, 0);
    ASSERT_GE(olvaso, 0);
    std::string vart;
    for (const std::string elotag : {"/dev/fd/", "/proc/self/fd/", "/proc/thread-self/fd/"}) {
        const std::string nev = elotag + std::to_string(iro);
        {
            KimenetiFajl fajl;
            EXPECT_FALSE(fajl.AtmenetitNyit(nev)) << nev;
        }
        KimenetiFajl fajl;
        ASSERT_TRUE(fajl.Megnyit(nev)) << nev << ": " << fajl.Hibakod();
        EXPECT_TRUE(fajl.Kozvetlen()) << nev;
        EXPECT_FALSE(fajl.Konzol()) << nev;
        ASSERT_TRUE(fajl.Ir(nev.data(), nev.size())) << nev;
        EXPECT_TRUE(fajl.Lezar()) << nev;
        vart += nev;
        EXPECT_EQ(FajltOlvas(cel), vart) << nev;
    }
    EXPECT_EQ(mappa.Nevek(), std::vector<std::string>{"target.txt"});

    struct Eset {
        std::string nev;
        int hibakod;
        bool rendszerben;
    };
    for (const Eset& eset : std::vector<Eset>{
             {"/dev/fd/" + std::to_string(olvaso), EBADF, false},  // not open for writing
             {"/dev/fd/999999", EBADF, false},                     // not open at all
             {"/dev/natjoin-no-such-name", ENOENT, true},
             {"/proc/self/natjoin-no-such-name", ENOENT, true},
         }) {
        KimenetiFajl fajl;
        EXPECT_FALSE(fajl.Megnyit(eset.nev)) << eset.nev;
        EXPECT_EQ(fajl.Hibakod(), eset.hibakod) << eset.nev;
        EXPECT_EQ(fajl.Rendszerben(), eset.rendszerben) << eset.nev;
    }
    EXPECT_FALSE(fs::exists("/dev/natjoin-no-such-name"));
    close(iro);
    close(olvaso);
}

TEST(BemenetiFajlTest, KnowsTheOpenedInputUnderEveryName) {
    MunkaMappa mappa;
    FajltIr(mappa.Ut("in.txt"), "join(T)\n");
    FajltIr(mappa.Ut("other.txt"), "join(T)\n");
    fs::create_hard_link(mappa.Ut("in.txt"), mappa.Ut("hard.txt"));
    fs::create_symlink("in.txt", mappa.Ut("soft.txt"));
    BemenetiFajl bemenet;
    ASSERT_TRUE(bemenet.Megnyit(mappa.Ut("in.txt")));
    struct Eset {
        std::string nev;
        Azonossag vart;
    };
    for (const Eset& eset : std::vector<Eset>{
             {"in.txt", Azonossag::AZONOS},
             {"./in.txt", Azonossag::AZONOS},
             {"hard.txt", Azonossag::AZONOS},
             {"soft.txt", Azonossag::AZONOS},
             {"other.txt", Azonossag::KULONBOZO},
             {"missing.txt", Azonossag::KULONBOZO},
             {"missing/out.txt", Azonossag::KULONBOZO},
         }) {
        EXPECT_EQ(bemenet.KimenetHozMer(mappa.Ut(eset.nev)), eset.vart) << eset.nev;
    }
    BemenetBajtjai bajtok(nullptr, std::uint64_t(1) << 30);
    bemenet.MasolatotBeallit(&bajtok);
    const char* eleje;
    std::size_t hossz;
    while (BemenetiFajl::Darab(&bemenet, &eleje, &hossz)) {
    }
    EXPECT_EQ(std::string(bajtok.Tar().Adat(), bajtok.Tar().Hossz()), "join(T)\n");
}

TEST(BemenetiFajlTest, AFolderOrAMissingFileIsNoInput) {
    MunkaMappa mappa;
    for (const std::string nev : {".", "missing.txt"}) {
        BemenetiFajl bemenet;
        EXPECT_FALSE(bemenet.Megnyit(mappa.Ut(nev))) << nev;
    }
}
