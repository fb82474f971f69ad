#ifndef NATJOIN_RENDSZER_CGROUP_H_
#define NATJOIN_RENDSZER_CGROUP_H_

#include <string>

// The control groups (cgroups) the process runs in: for the controller
// `vezerlo` ("memory", "cpu"), calls `f(mappa, v2)` with the folder of the
// process's own group and of every group above it, up to the root, in
// cgroup v1's hierarchy of that controller and in v2's unified one (`v2`
// tells which). Nothing on systems without cgroups.
template <typename F>
void CsoportokonAt(const std::string& vezerlo, F f);

// ---- Implementation details follow ----

#ifdef __linux__
#include <fstream>
#endif

template <typename F>
void CsoportokonAt(const std::string& vezerlo, F f) {
#ifdef __linux__
    std::ifstream be("/proc/self/cgroup");
    std::string sor;
    while (std::getline(be, sor)) {
        // "ID:CONTROLLERS:PATH"; v2's line is "0::PATH".
        const std::size_t elso = sor.find(':');
        const std::size_t masodik = elso == std::string::npos ? elso : sor.find(':', elso + 1);
        if (masodik == std::string::npos) continue;
        const std::string vezerlok = "," + sor.substr(elso + 1, masodik - elso - 1) + ",";
        const bool v2 = sor.compare(0, 2, "0:") == 0 && vezerlok == ",,";
        if (!v2 && vezerlok.find("," + vezerlo + ",") == std::string::npos) continue;
        const std::string gyoker = v2 ? "/sys/fs/cgroup" : "/sys/fs/cgroup/" + vezerlo;
        std::string ut = sor.substr(masodik + 1);
        while (true) {
            f(gyoker + (ut == "/" ? std::string() : ut), v2);
            const std::size_t per = ut.rfind('/');
            if (per == std::string::npos || ut == "/") break;
            ut = per == 0 ? "/" : ut.substr(0, per);
        }
    }
#else
    (void)vezerlo;
    (void)f;
#endif
}

#endif  // NATJOIN_RENDSZER_CGROUP_H_
