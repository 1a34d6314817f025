/*
 * Reads resident and private memory from /proc/self/statm, and ends the program through the loop.
 */
#include "System.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>

#include "Loop.h"

namespace rt {

namespace {
// Resident and private (resident minus shared) bytes from /proc/self/statm.
void statm(double& resident, double& priv) {
    // Both figures stay 0 if the file can't be opened or parsed.
    resident = priv = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        unsigned long size = 0, res = 0, shared = 0;
        if (std::fscanf(f, "%lu %lu %lu", &size, &res, &shared) == 3) {
            const double page = static_cast<double>(sysconf(_SC_PAGESIZE));
            resident = static_cast<double>(res) * page;
            // statm counts pages, so each count is scaled by the page size. If shared exceeds
            // resident, the result is 0 rather than a wrapped unsigned difference.
            priv = static_cast<double>(res > shared ? res - shared : 0) * page;
        }
        std::fclose(f);
    }
}
}  // namespace

double System::totalMemoryNumber() {
    double r, p;
    statm(r, p);
    return r;
}

// For example, 5 GiB resident clamps to 4294967295 rather than wrapping.
uint32_t System::totalMemory() { return static_cast<uint32_t>(std::min(totalMemoryNumber(), 4294967295.0)); }

double System::privateMemory() {
    double r, p;
    statm(r, p);
    return p;
}

void System::exit(int code) { Loop::instance().quit(code); }

}  // namespace rt
