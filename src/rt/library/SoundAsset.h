#pragma once
// The data of a sound symbol: a WAV or OGG file. The media part turns it into
// a playable sound by installing a factory in ApplicationDomain; without one,
// a sound symbol constructs this object itself.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/core/Value.h"
#include "rt/files/LibraryFormat.h"

namespace rt {

class SoundAsset : public ScriptObject {
public:
    SoundAsset(std::string symbol, lib::SoundFormat format, std::shared_ptr<const std::vector<uint8_t>> bytes)
        : symbol_(std::move(symbol)), format_(format), bytes_(std::move(bytes)) {}

    std::string className() const override { return "Sound"; }

    const std::string& symbol() const { return symbol_; }
    lib::SoundFormat format() const { return format_; }
    const std::vector<uint8_t>& bytes() const { return *bytes_; }
    const std::shared_ptr<const std::vector<uint8_t>>& sharedBytes() const { return bytes_; }

private:
    std::string symbol_;
    lib::SoundFormat format_;
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
};

using SoundAssetPtr = std::shared_ptr<SoundAsset>;

}  // namespace rt
