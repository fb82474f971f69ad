#ifndef NATJOIN_RELATION_DIAGNOSZTIKA_UZENETEK_H_
#define NATJOIN_RELATION_DIAGNOSZTIKA_UZENETEK_H_

#include <string>

// Every text the program prints on its own, shared by the code and the tests.

inline const char* const PARAMETERHIBA = "Parameterhiba!";
inline const char* const FAJL_MEGNYITAS_HIBA = "Hiba a fajl megnyitasanal!";
inline const char* const FAJL_IRAS_HIBA = "Hiba a fajl irasanal!";
inline const char* const AZONOS_FAJLOK = "A bemeneti es a kimeneti fajl azonos!";
inline const char* const HELYTELEN_JOIN = "Helytelen join() parameter!";
inline const char* const NINCS_MEMORIA = "Nincs eleg memoria!";
inline const char* const LEFUTOTT = "\n--lefutott--";

// "A(z) "A" es a(z) "B" tablak join-ja ures!"
inline std::string UresJoin(const std::string& a, const std::string& b) {
    return "A(z) \"" + a + "\" es a(z) \"" + b + "\" tablak join-ja ures!";
}

// "A(z) "NAME" tabla hibas!"
inline std::string HibasTabla(const std::string& nev) {
    return "A(z) \"" + nev + "\" tabla hibas!";
}

// "A(z) "NAME" tabla "ATTR" oszlopa hibas!"
inline std::string HibasOszlop(const std::string& nev, const std::string& attrib) {
    return "A(z) \"" + nev + "\" tabla \"" + attrib + "\" oszlopa hibas!";
}

#endif  // NATJOIN_RELATION_DIAGNOSZTIKA_UZENETEK_H_
