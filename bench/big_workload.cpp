// The large inputs of `make bench-big`: two tables joined 1:1 (each key once
// in A and once in B, in independent shuffles) or 1:n (each key once in A and
// ten times in B), every row an int key and a quoted text of 20 to 30 bytes.
// Everything is made from the shape and the size alone, so the expected
// output is made again, not stored, to check natjoin's byte for byte.
//
// usage: big_workload write SHAPE MEGABYTES INPUT [CSV_PREFIX]
//        big_workload check SHAPE MEGABYTES OUTPUT
// SHAPE is 1to1 or 1ton. `write` writes the natjoin input (and, with
// CSV_PREFIX, CSV_PREFIX.A.csv and CSV_PREFIX.B.csv for the peers) and prints
// the number of result rows; `check` compares OUTPUT with the input's copy,
// a line end and the result, and prints "ok" or where it differs (exit 1).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

std::uint64_t Mix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// The text of row `row` of table `table`: 20 to 30 letters in quotes.
void Text(int table, std::uint64_t row, std::string& out) {
    std::uint64_t h = Mix(row * 2 + std::uint64_t(table));
    const int length = 20 + int(h % 11);
    out += '\'';
    for (int i = 0; i < length; ++i) {
        if (i % 12 == 0) h = Mix(h);
        out += char('a' + (h >> (5 * (i % 12))) % 26);
    }
    out += '\'';
}

// A shuffle of 0..n-1 (Fisher-Yates with a fixed seed).
std::vector<std::uint32_t> Shuffle(std::uint64_t n, std::uint64_t seed) {
    std::vector<std::uint32_t> v(n);
    for (std::uint64_t i = 0; i < n; ++i) v[i] = std::uint32_t(i);
    std::uint64_t h = seed;
    for (std::uint64_t i = n; i > 1; --i) {
        h = Mix(h);
        std::swap(v[i - 1], v[h % i]);
    }
    return v;
}

struct Workload {
    bool oneToN;
    std::uint64_t rowsA;
    std::uint64_t rowsB;
    std::vector<std::uint32_t> keyA;  // per A row
    std::vector<std::uint32_t> keyB;  // per B row
    // For the result: per key, its B rows in B's order.
    std::vector<std::uint32_t> firstB;  // per key + 1: where its rows start in rowsOfKey
    std::vector<std::uint32_t> rowsOfKey;

    Workload(const std::string& shape, std::uint64_t megabytes) {
        oneToN = shape == "1ton";
        if (!oneToN && shape != "1to1") {
            std::fprintf(stderr, "unknown shape %s\n", shape.c_str());
            std::exit(2);
        }
        // About 38 bytes a row.
        const std::uint64_t rows = megabytes * 1000000 / 38;
        rowsA = oneToN ? rows / 11 : rows / 2;
        rowsB = oneToN ? rowsA * 10 : rowsA;
        keyA = Shuffle(rowsA, 1);
        keyB = Shuffle(rowsB, 2);
        if (oneToN) {
            for (auto& k : keyB) k %= std::uint32_t(rowsA);
        }
        firstB.assign(rowsA + 1, 0);
        for (std::uint32_t k : keyB) ++firstB[k + 1];
        for (std::uint64_t k = 0; k < rowsA; ++k) firstB[k + 1] += firstB[k];
        rowsOfKey.assign(rowsB, 0);
        std::vector<std::uint32_t> next(firstB.begin(), firstB.end() - 1);
        for (std::uint64_t j = 0; j < rowsB; ++j) rowsOfKey[next[keyB[j]]++] = std::uint32_t(j);
    }

    // The natjoin input, handed on in pieces.
    template <typename Out>
    void Input(Out out) const {
        std::string s = "join(A, B)\n\nA(k int, a char(30))\n";
        for (std::uint64_t i = 0; i < rowsA; ++i) {
            s += std::to_string(keyA[i]);
            s += ", ";
            Text(0, i, s);
            s += '\n';
            if (s.size() > (1 << 20)) out(s), s.clear();
        }
        s += "\nB(k int, b char(30))\n";
        for (std::uint64_t j = 0; j < rowsB; ++j) {
            s += std::to_string(keyB[j]);
            s += ", ";
            Text(1, j, s);
            s += '\n';
            if (s.size() > (1 << 20)) out(s), s.clear();
        }
        out(s);
    }

    // What natjoin writes after the copy of the input.
    template <typename Out>
    void Result(Out out) const {
        std::string s = "\nresult(k int, a char(30), b char(30))\n";
        for (std::uint64_t i = 0; i < rowsA; ++i) {
            const std::uint32_t k = keyA[i];
            std::string a = std::to_string(k) + " ";
            Text(0, i, a);
            a += ' ';
            for (std::uint32_t p = firstB[k]; p < firstB[k + 1]; ++p) {
                s += a;
                Text(1, rowsOfKey[p], s);
                s += " \n";
            }
            if (s.size() > (1 << 20)) out(s), s.clear();
        }
        out(s);
    }
};

std::FILE* Open(const std::string& name, const char* mode) {
    std::FILE* f = std::fopen(name.c_str(), mode);
    if (f == nullptr) {
        std::perror(name.c_str());
        std::exit(2);
    }
    return f;
}

void WriteCsv(const Workload& w, const std::string& prefix) {
    for (int t = 0; t < 2; ++t) {
        std::FILE* f = Open(prefix + (t == 0 ? ".A.csv" : ".B.csv"), "w");
        std::string s = t == 0 ? "k,a\n" : "k,b\n";
        const std::uint64_t rows = t == 0 ? w.rowsA : w.rowsB;
        for (std::uint64_t i = 0; i < rows; ++i) {
            s += std::to_string(t == 0 ? w.keyA[i] : w.keyB[i]);
            s += ',';
            Text(t, i, s);
            s += '\n';
            if (s.size() > (1 << 20)) std::fwrite(s.data(), 1, s.size(), f), s.clear();
        }
        std::fwrite(s.data(), 1, s.size(), f);
        std::fclose(f);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::fprintf(stderr, "usage: big_workload write|check SHAPE MEGABYTES FILE [CSV_PREFIX]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const Workload w(argv[2], std::strtoull(argv[3], nullptr, 10));
    if (mode == "write") {
        std::FILE* f = Open(argv[4], "w");
        w.Input([&](const std::string& s) { std::fwrite(s.data(), 1, s.size(), f); });
        if (std::fclose(f) != 0) return 2;
        if (argc > 5) WriteCsv(w, argv[5]);
        std::printf("%llu\n", static_cast<unsigned long long>(w.oneToN ? w.rowsB : w.rowsA));
        return 0;
    }
    // check: the output against the input's copy and the result, piece by piece.
    std::FILE* f = Open(argv[4], "r");
    std::vector<char> got(1 << 20);
    std::uint64_t at = 0;
    bool same = true;
    auto compare = [&](const std::string& s) {
        std::size_t done = 0;
        while (same && done < s.size()) {
            const std::size_t want = std::min(s.size() - done, got.size());
            const std::size_t n = std::fread(got.data(), 1, want, f);
            if (n == 0 || std::memcmp(got.data(), s.data() + done, n) != 0) {
                std::printf("differs within bytes %llu to %llu\n", (unsigned long long)(at + done),
                            (unsigned long long)(at + done + want));
                same = false;
                return;
            }
            done += n;
        }
        at += s.size();
    };
    w.Input(compare);
    w.Result(compare);
    if (same && std::fgetc(f) != EOF) {
        std::printf("the output goes on past byte %llu\n", (unsigned long long)at);
        same = false;
    }
    if (same) std::printf("ok\n");
    return same ? 0 : 1;
}
