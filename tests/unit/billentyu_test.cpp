// The key wait's reading: the blanks and the one character that end it, and
// nothing after them, whatever standard input is.
#include "rendszer/billentyu.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// What is left to read on `leiro` (up to its end, or what a terminal holds).
std::string Maradek(int leiro, bool terminal) {
    std::string maradt;
    char puffer[64];
    while (true) {
        int varo = 0;
        if (terminal && (ioctl(leiro, FIONREAD, &varo) != 0 || varo == 0)) break;
        const ssize_t kapott = read(leiro, puffer, sizeof puffer);
        if (kapott <= 0) break;
        maradt.append(puffer, static_cast<std::size_t>(kapott));
    }
    return maradt;
}

struct Eset {
    const char* mi;
    std::string bemenet;
    std::string fajlbanMarad;  // left in a regular file
    std::string csobenMarad;   // left in a pipe
};

const std::vector<Eset> ESETEK = {
    {"a key and a line end", "x\nnext\n", "x\nnext\n", "\nnext\n"},
    {"blanks first", " \t\r\n\v\f\n  y rest", "y rest", " rest"},
    {"a character that ends no line", "z", "z", ""},
    {"blanks alone", " \n\n", "", ""},
    {"nothing", "", "", ""},
};

}  // namespace

TEST(BillentyuTest, ARegularFileKeepsTheCharacterForTheNextReader) {
    for (const Eset& eset : ESETEK) {
        char nev[] = "/tmp/natjoin_billentyu_XXXXXX";
        const int leiro = mkstemp(nev);
        ASSERT_GE(leiro, 0);
        unlink(nev);
        ASSERT_EQ(write(leiro, eset.bemenet.data(), eset.bemenet.size()),
                  ssize_t(eset.bemenet.size()));
        lseek(leiro, 0, SEEK_SET);
        BillentyutOlvas(leiro);
        EXPECT_EQ(Maradek(leiro, false), eset.fajlbanMarad) << eset.mi;
        close(leiro);
    }
}

TEST(BillentyuTest, APipeLosesTheCharacterAndNothingAfterIt) {
    for (const Eset& eset : ESETEK) {
        int cso[2];
        ASSERT_EQ(pipe(cso), 0);
        ASSERT_EQ(write(cso[1], eset.bemenet.data(), eset.bemenet.size()),
                  ssize_t(eset.bemenet.size()));
        close(cso[1]);
        BillentyutOlvas(cso[0]);
        EXPECT_EQ(Maradek(cso[0], false), eset.csobenMarad) << eset.mi;
        close(cso[0]);
    }
}

// At a terminal the line typed to end the wait is taken whole, and only that
// line: the lines typed after it stay for the shell.
TEST(BillentyuTest, ATerminalGivesUpTheLineTypedAndNoMore) {
    const int mester = posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(mester, 0);
    ASSERT_EQ(grantpt(mester), 0);
    ASSERT_EQ(unlockpt(mester), 0);
    const int terminal = open(ptsname(mester), O_RDWR | O_NOCTTY);
    ASSERT_GE(terminal, 0);
    termios beallitas;
    ASSERT_EQ(tcgetattr(terminal, &beallitas), 0);
    beallitas.c_lflag &= ~tcflag_t(ECHO);
    ASSERT_EQ(tcsetattr(terminal, TCSANOW, &beallitas), 0);
    const std::string begepelt = "\n  yes\nls\n";
    ASSERT_EQ(write(mester, begepelt.data(), begepelt.size()), ssize_t(begepelt.size()));
    tcdrain(mester);
    usleep(100 * 1000);  // the terminal's lines reach its reading end
    BillentyutOlvas(terminal);
    EXPECT_EQ(Maradek(terminal, true), "ls\n");
    close(terminal);
    close(mester);
}
