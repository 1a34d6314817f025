#pragma once
// System: the memory figures the runtime reports, and the program's exit.
#include <cstdint>

namespace rt {

struct System {
    // Bytes of memory in use by the program (its resident set), clamped to a uint.
    static uint32_t totalMemory();
    static double totalMemoryNumber();
    static double privateMemory();
    static double freeMemory() { return 0; }
    static void gc() {}
    static void pauseForGCIfCollectionImminent(double = 0.75) {}
    // Ends the program through the loop (as NativeApplication.exit).
    static void exit(int code);
};

}  // namespace rt
