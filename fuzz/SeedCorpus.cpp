// Under libFuzzer: when MARBEK_FUZZ_SEEDS names a folder, the target's samples
// are written into it before the run starts, so that a short run given that
// folder as its corpus starts from well-formed inputs instead of from nothing.
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzTarget.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* dir = std::getenv("MARBEK_FUZZ_SEEDS");
    if (!dir || !*dir) return 0;
    ::mkdir(dir, 0755);
    const auto seeds = fuzzSeeds();
    for (size_t i = 0; i < seeds.size(); ++i) {
        const std::string path = std::string(dir) + "/seed-" + std::to_string(i);
        if (FILE* f = std::fopen(path.c_str(), "wb")) {
            std::fwrite(seeds[i].data(), 1, seeds[i].size(), f);
            std::fclose(f);
        }
    }
    return 0;
}
