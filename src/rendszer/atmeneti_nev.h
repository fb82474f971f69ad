#ifndef NATJOIN_RENDSZER_ATMENETI_NEV_H_
#define NATJOIN_RENDSZER_ATMENETI_NEV_H_

#include <string>

// The name of the output's temporary file while it exists, and whether the
// output is in its place, for whoever must act on them at an ending: the
// signal handler (FolyamatotElokeszit), a fatal ending (Vegzetes) and the
// output file itself (KimenetiFajl), which publishes them.

// Publishes `nev` as the temporary file's name: a copy the signal handler may
// read at any moment, published only once complete. The copy before it is
// freed only now (on the run's thread, where the handler runs), so a
// handler that read the pointer just before still finds the name.
void AtmenetiNevetKozzetesz(const std::string& nev);
// There is no temporary file any more (renamed or removed).
void AtmenetiNevetVisszavon();
// The published name, nullptr where there is none.
const char* AtmenetiNev() noexcept;

// Who discards the temporary file at a fatal ending: `elveto(cel)` closes
// and removes it (KimenetiFajl::Elvet), as Windows needs, where a file open
// cannot be removed. Set with the name; AtmenetiNevetVisszavon clears it.
void AtmenetiElvetotBeallit(void (*elveto)(void*), void* cel) noexcept;
// Has the temporary file discarded by its owner: false where none was set.
bool AtmenetiFajltElveti();

// Removes the temporary file of the output being written, if any. Safe to
// call from a signal handler.
void AtmenetiFajltTorol() noexcept;

// Says that the output is complete in its place (KimenetiFajl::Lezar), or,
// with false, that a new output is begun.
void KimenetHelyen(bool helyen) noexcept;
// Whether the output is complete in its place (Lezar succeeded): from then
// on the run has done what it was for. Safe to call from a signal handler.
bool KimenetHelyenVan() noexcept;

#endif  // NATJOIN_RENDSZER_ATMENETI_NEV_H_
