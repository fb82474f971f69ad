// Writes one benchmark workload: the natjoin input file NAME.txt and, for the
// peers, one CSV (NAME.TABLE.csv, with a header line) and one tab-separated
// file (NAME.TABLE.tsv, no header) per table. Deterministic for a given name.
//
// usage: gen_workload NAME DIR
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

// The pools that text values are drawn from. Person and Text index kFamily and kGiven with rng() %
// 12, and City and Text index kCity with % 10, so each divisor must stay equal to its array's
// length.
const char* const kFamily[] = {"Kovacs", "Szabo",  "Toth",   "Nagy",   "Horvath", "Varga",
                               "Kiss",   "Molnar", "Nemeth", "Farkas", "Balogh",  "Papp"};
const char* const kGiven[] = {"Anna",  "Bence", "Csilla", "Daniel", "Eszter", "Ferenc",
                              "Gabor", "Judit", "Laszlo", "Noemi",  "Peter",  "Zoltan"};
const char* const kCity[] = {"Budapest", "Debrecen", "Szeged", "Pecs",         "Gyor",
                             "Miskolc",  "Eger",     "Sopron", "Nagy Kanizsa", "Szekes Fehervar"};

struct Column {
    std::string name;
    bool text;  // a char(20) column, quoted; otherwise int
};

// One table being written to the three files at once.
class TableWriter {
  public:
    // Writes the natjoin table header and the CSV header at once, and leaves the TSV file without
    // one. For example, columns id int, name text, dept int give "Emp(id int, name char(20), dept
    // int)" and "id,name,dept".
    TableWriter(const std::string& dir, const std::string& work, const std::string& name,
                std::vector<Column> columns, std::FILE* input)
        : columns(std::move(columns)), input(input) {
        csv = Open(dir + "/" + work + "." + name + ".csv");
        tsv = Open(dir + "/" + work + "." + name + ".tsv");
        std::string header = name + "(";
        for (std::size_t i = 0; i < this->columns.size(); ++i) {
            header += (i ? ", " : "") + this->columns[i].name +
                      (this->columns[i].text ? " char(20)" : " int");
            std::fprintf(csv, "%s%s", i ? "," : "", this->columns[i].name.c_str());
        }
        std::fprintf(input, "%s)\n", header.c_str());
        std::fputc('\n', csv);
    }
    // The blank line ends this table's block in the shared natjoin input. Each writer must
    // therefore be destroyed before the next table's writer prints its header, which is why the
    // generators give every earlier writer its own scope.
    ~TableWriter() {
        std::fputc('\n', input);
        std::fclose(csv);
        std::fclose(tsv);
    }
    // values[i] is typed by columns[i], so a row must not have more values than columns. Text is
    // single-quoted in the input and double-quoted in the CSV; Person's comma needs those quotes.
    // For example, "Kiss, Anna 7" becomes 'Kiss, Anna 7' and "Kiss, Anna 7".
    void Row(const std::vector<std::string>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            const char* sep = i ? ", " : "";
            if (columns[i].text) {
                std::fprintf(input, "%s'%s'", sep, values[i].c_str());
                std::fprintf(csv, "%s\"%s\"", i ? "," : "", values[i].c_str());
            } else {
                std::fprintf(input, "%s%s", sep, values[i].c_str());
                std::fprintf(csv, "%s%s", i ? "," : "", values[i].c_str());
            }
            std::fprintf(tsv, "%s%s", i ? "\t" : "", values[i].c_str());
        }
        std::fputc('\n', input);
        std::fputc('\n', csv);
        std::fputc('\n', tsv);
    }

  private:
    static std::FILE* Open(const std::string& path) {
        std::FILE* f = std::fopen(path.c_str(), "w");
        if (f == nullptr) {
            std::perror(path.c_str());
            std::exit(1);
        }
        return f;
    }
    std::vector<Column> columns;
    std::FILE* input;
    std::FILE* csv;
    std::FILE* tsv;
};

// A single fixed seed for the whole process. Each run generates one workload from the start of
// this stream, so a name always yields the same files; drawing values in another order changes
// every later value.
std::mt19937_64 rng(20261216);

// Takes two draws from rng. The number after the given name depends only on i, for example " 3"
// for i = 100.
std::string Person(long i) {
    return std::string(kFamily[rng() % 12]) + ", " + kGiven[rng() % 12] + " " +
           std::to_string(i % 97);
}
// Takes no draw from rng: i = 12 gives "Szeged 12".
std::string City(long i) { return std::string(kCity[i % 10]) + " " + std::to_string(i % 53); }
std::string Num(long v) { return std::to_string(v); }

std::vector<long> Permutation(long n) {
    std::vector<long> p(n);
    for (long i = 0; i < n; ++i) p[i] = i;
    std::shuffle(p.begin(), p.end(), rng);
    return p;
}

// Each Emp's dept is drawn in 1..depts and every Dept row has one of those keys, so each Emp row
// matches exactly one Dept row and the result has emps rows.
void EmpDept(const std::string& dir, const std::string& work, std::FILE* in, long emps,
             long depts) {
    std::fprintf(in, "join(Emp, Dept)\n\n");
    {
        TableWriter emp(dir, work, "Emp", {{"id", false}, {"name", true}, {"dept", false}}, in);
        for (long i = 1; i <= emps; ++i) emp.Row({Num(i), Person(i), Num(1 + long(rng() % depts))});
    }
    TableWriter dept(dir, work, "Dept", {{"dept", false}, {"city", true}}, in);
    for (long d = 1; d <= depts; ++d) dept.Row({Num(d), City(d)});
}

void Chain3(const std::string& dir, const std::string& work, std::FILE* in, long n) {
    std::fprintf(in, "join(A, B, C)\n\n");
    std::vector<long> pa = Permutation(n), pb = Permutation(n), pc = Permutation(n);
    {
        TableWriter a(dir, work, "A", {{"a", false}, {"k1", false}, {"name", true}}, in);
        for (long i = 0; i < n; ++i) a.Row({Num(i), Num(pa[i]), Person(i)});
    }
    {
        TableWriter b(dir, work, "B", {{"k1", false}, {"k2", false}, {"city", true}}, in);
        // k2 is k1 * 7 % n, and C derives both k2 and city from its k1 in the same way, so a C row
        // matches exactly the B row with the same k1. Since n = 200000 shares no factor with 7,
        // the map is one to one; for example, k1 = 30000 gives k2 = 10000.
        for (long i = 0; i < n; ++i) b.Row({Num(pb[i]), Num(pb[i] * 7 % n), City(pb[i])});
    }
    TableWriter c(dir, work, "C", {{"k2", false}, {"city", true}, {"w", false}}, in);
    for (long i = 0; i < n; ++i) {
        long k1 = pc[i];
        c.Row({Num(k1 * 7 % n), City(k1), Num(long(rng() % 1000))});
    }
}

// X and Y share no attribute name, so the natural join is their full product: 2000 × 2000 =
// 4,000,000 rows.
void Product(const std::string& dir, const std::string& work, std::FILE* in, long n) {
    std::fprintf(in, "join(X, Y)\n\n");
    {
        TableWriter x(dir, work, "X", {{"k", false}}, in);
        for (long i = 1; i <= n; ++i) x.Row({Num(i)});
    }
    TableWriter y(dir, work, "Y", {{"m", false}}, in);
    for (long i = 1; i <= n; ++i) y.Row({Num(i * 3)});
}

// Every key in L occurs n / keys times, which is 100 here, and every R row draws one of those
// keys. The result therefore has 100000 × 100 = 10,000,000 rows.
void ManyMany(const std::string& dir, const std::string& work, std::FILE* in, long n, long keys) {
    std::fprintf(in, "join(L, R)\n\n");
    {
        TableWriter l(dir, work, "L", {{"key", false}, {"lv", false}}, in);
        for (long i = 0; i < n; ++i) l.Row({Num(i % keys), Num(i)});
    }
    TableWriter r(dir, work, "R", {{"key", false}, {"rv", true}}, in);
    for (long i = 0; i < n; ++i) r.Row({Num(long(rng() % keys)), City(i)});
}

// Both sides are permutations of 0..n-1, so every key occurs once per table and the join has n
// rows.
void TwoMillionKeys(const std::string& dir, const std::string& work, std::FILE* in, long n) {
    std::fprintf(in, "join(A, B)\n\n");
    std::vector<long> pa = Permutation(n), pb = Permutation(n);
    {
        TableWriter a(dir, work, "A", {{"k", false}, {"name", true}}, in);
        for (long i = 0; i < n; ++i) a.Row({Num(pa[i]), Person(i)});
    }
    TableWriter b(dir, work, "B", {{"k", false}, {"v", false}}, in);
    for (long i = 0; i < n; ++i) b.Row({Num(pb[i]), Num(long(rng() % 100000))});
}

// Two tables of n rows on shuffled 1:1 keys, each with a text of 20 to 30
// bytes: every value is too long to live inside a short string.
std::string Text(long i) {
    std::string t = std::string(kFamily[rng() % 12]) + " " + kGiven[rng() % 12] + " " +
                    kCity[rng() % 10] + " " + std::to_string(i);
    // The text is padded with dots or cut to 20..30 characters. For example, "Toth Anna Pecs 0"
    // has 16 characters; with a drawn length of 24, eight dots are added.
    t.resize(20 + rng() % 11, '.');
    return t;
}

// Both tables call Text(i) with the same i, but each call takes fresh draws, so the two texts of a
// row number differ.
void PairedKeys(const std::string& dir, const std::string& work, std::FILE* in, long n) {
    std::fprintf(in, "join(A, B)\n\n");
    std::vector<long> pa = Permutation(n), pb = Permutation(n);
    {
        TableWriter a(dir, work, "A", {{"k", false}, {"name", true}}, in);
        for (long i = 0; i < n; ++i) a.Row({Num(pa[i]), Text(i)});
    }
    TableWriter b(dir, work, "B", {{"k", false}, {"place", true}}, in);
    for (long i = 0; i < n; ++i) b.Row({Num(pb[i]), Text(i)});
}

// One table and a one-name join header: natjoin loads it and writes it back.
void SingleTable(const std::string& dir, const std::string& work, std::FILE* in, long rows) {
    std::fprintf(in, "join(T)\n\n");
    TableWriter t(dir, work, "T", {{"id", false}, {"name", true}, {"score", false}, {"city", true}},
                  in);
    for (long i = 0; i < rows; ++i) t.Row({Num(i), Person(i), Num(long(rng() % 1000000)), City(i)});
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: gen_workload NAME DIR\n");
        return 2;
    }
    const std::string work = argv[1], dir = argv[2];
    std::FILE* in = std::fopen((dir + "/" + work + ".txt").c_str(), "w");
    if (in == nullptr) {
        std::perror("input file");
        return 1;
    }
    // Each name fixes the generator and its sizes; a name not listed returns 2.
    if (work == "w1k")
        EmpDept(dir, work, in, 1000, 100);
    else if (work == "dept1m")
        EmpDept(dir, work, in, 1000000, 1000);
    else if (work == "dept2m")
        EmpDept(dir, work, in, 2000000, 1000);
    else if (work == "chain3")
        Chain3(dir, work, in, 200000);
    else if (work == "product")
        Product(dir, work, in, 2000);
    else if (work == "manymany")
        ManyMany(dir, work, in, 100000, 1000);
    else if (work == "join1m")
        TwoMillionKeys(dir, work, in, 1000000);
    else if (work == "join2m")
        TwoMillionKeys(dir, work, in, 2000000);
    else if (work == "pair1m")
        PairedKeys(dir, work, in, 1000000);
    else if (work == "load25m")
        SingleTable(dir, work, in, 515000);
    else if (work == "load50m")
        SingleTable(dir, work, in, 1030000);
    else if (work == "write1m")
        SingleTable(dir, work, in, 1000000);
    else {
        std::fprintf(stderr, "unknown workload %s\n", work.c_str());
        return 2;
    }
    // Closed only here, after the generator has returned and its last TableWriter has written its
    // closing blank line into in.
    std::fclose(in);
    return 0;
}
