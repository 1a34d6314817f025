#pragma once
// What every fuzz target provides: the entry point libFuzzer calls, and the
// samples the randomised driver mutates.
#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
std::vector<std::vector<uint8_t>> fuzzSeeds();
