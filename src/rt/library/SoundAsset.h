#pragma once
// The data of a sound symbol: a WAV or OGG file. The media part turns it into
// a playable sound by installing a factory in ApplicationDomain; without one,
// a sound symbol constructs this object itself.
#include <cstdint>
#include <memory>
#include <string>

#include "rt/core/Value.h"
#include "rt/files/LibraryFormat.h"
#include "rt/files/SharedBytes.h"

namespace rt {

class SoundAsset : public ScriptObject {
public:
    // `bytes` lie where the library holds them (its mapped file, for a
    // library read from one), shared by every asset of the symbol.
    SoundAsset(std::string symbol, lib::SoundFormat format, SharedBytes bytes)
        : symbol_(std::move(symbol)), format_(format), bytes_(std::move(bytes)) {}

    std::string className() const override { return "Sound"; }

    const std::string& symbol() const { return symbol_; }
    lib::SoundFormat format() const { return format_; }
    const SharedBytes& bytes() const { return bytes_; }

private:
    std::string symbol_;
    lib::SoundFormat format_;
    SharedBytes bytes_;
};

using SoundAssetPtr = std::shared_ptr<SoundAsset>;

}  // namespace rt
