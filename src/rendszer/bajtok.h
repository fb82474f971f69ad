#ifndef NATJOIN_RENDSZER_BAJTOK_H_
#define NATJOIN_RENDSZER_BAJTOK_H_

#include <cstddef>

// An owned, growable run of bytes: the input file as it was read.
class Bajtok {
  public:
    Bajtok() = default;
    Bajtok(const Bajtok&) = delete;
    Bajtok& operator=(const Bajtok&) = delete;
    ~Bajtok();

    const char* Adat() const { return adat; }
    std::size_t Hossz() const { return hossz; }
    // How many bytes fit after the held ones without growing.
    std::size_t Szabad() const { return kapacitas - hossz; }

    // Makes room for at least `tobb` more bytes after the held ones and
    // returns where they go; Hozzaad then counts the ones actually written.
    // Throws std::bad_alloc when no memory is left.
    char* Hely(std::size_t tobb);
    void Hozzaad(std::size_t darab) { hossz += darab; }

  private:
    char* adat = nullptr;
    std::size_t hossz = 0;
    std::size_t kapacitas = 0;
};

#endif  // NATJOIN_RENDSZER_BAJTOK_H_
