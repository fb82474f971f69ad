#ifndef NATJOIN_CONTAINERS_BAJT_TAR_H_
#define NATJOIN_CONTAINERS_BAJT_TAR_H_

#include <cstddef>
#include <cstring>

// A growable run of bytes: a table's values, or the input's copy. It
// grows by doubling; a large one is mapped on its own and grows without a
// copy, and Zsugorit gives its unused room back. Copies are deep and exactly
// sized.
class BajtTar {
  public:
    BajtTar() = default;
    BajtTar(const BajtTar& masik);
    BajtTar(BajtTar&& masik) noexcept { Atvesz(masik); }
    BajtTar& operator=(const BajtTar& masik);
    BajtTar& operator=(BajtTar&& masik) noexcept;
    ~BajtTar() { Elenged(); }

    const char* Adat() const { return adat; }
    std::size_t Hossz() const { return hossz; }
    std::size_t Kapacitas() const { return kapacitas; }

    // Appends bytes. Throws std::bad_alloc (and keeps the bytes) when no memory is left.
    void Hozzaad(const char* forras, std::size_t darab) {
        if (kapacitas - hossz < darab) Novel(darab);
        if (darab > 0) std::memcpy(adat + hossz, forras, darab);
        hossz += darab;
    }
    void Hozzaad(char c) {
        if (kapacitas == hossz) Novel(1);
        adat[hossz++] = c;
    }
    // Makes room for `tobb` more bytes at once.
    void Foglal(std::size_t tobb) {
        if (kapacitas - hossz < tobb) Novel(tobb);
    }
    // Room for `tobb` more bytes, returning where they go, to be written in
    // place; Hozzaszamol then counts the ones written.
    char* Vege(std::size_t tobb) {
        Foglal(tobb);
        return adat + hossz;
    }
    void Hozzaszamol(std::size_t darab) { hossz += darab; }
    // Drops the bytes from `ujHossz` on. REQUIRES: ujHossz <= Hossz().
    void Levag(std::size_t ujHossz) { hossz = ujHossz; }
    // Gives back the room past the bytes held.
    void Zsugorit();

  private:
    void Novel(std::size_t tobb);
    void Elenged() noexcept;
    void Atvesz(BajtTar& masik) noexcept;

    char* adat = nullptr;
    std::size_t hossz = 0;
    std::size_t kapacitas = 0;
};

#endif  // NATJOIN_CONTAINERS_BAJT_TAR_H_
