/*
 * Creates a network's ads and supplies the screen geometry they share. createInterstitial and
 * createBanner hand each ad the network through shared_from_this, so the network must already be
 * owned by a shared_ptr; make ensures this. The screen helpers never return less than 1.
 */
#include "native/adnet/SimulatedAdNetwork.h"

#include <algorithm>

#include "native/adnet/SimulatedBanner.h"
#include "native/adnet/SimulatedInterstitial.h"
#include "rt/system/Capabilities.h"

namespace marbek::adnet {

const char* callbackName(AdCallback cb) {
    switch (cb) {
        case AdCallback::Loaded: return "Loaded";
        case AdCallback::FailedToLoad: return "FailedToLoad";
        case AdCallback::Presented: return "Presented";
        case AdCallback::Dismissed: return "Dismissed";
        case AdCallback::LeftApplication: return "LeftApplication";
    }
    // Reached only for a value outside the enum.
    return "?";
}

std::shared_ptr<SimulatedAdNetwork> SimulatedAdNetwork::make(std::string name) {
    return std::make_shared<SimulatedAdNetwork>(std::move(name));
}

SimulatedAdNetwork::SimulatedAdNetwork(std::string name) : name_(std::move(name)) {}

std::shared_ptr<SimulatedInterstitial> SimulatedAdNetwork::createInterstitial(AdListener listener) {
    return std::make_shared<SimulatedInterstitial>(shared_from_this(), std::move(listener));
}

std::shared_ptr<SimulatedBanner> SimulatedAdNetwork::createBanner(AdSize size, AdListener listener) {
    return std::make_shared<SimulatedBanner>(shared_from_this(), size, std::move(listener));
}

// The stage fills the device's screen, so the native views' pixels are the screen's.
int SimulatedAdNetwork::screenWidth() { return std::max(1, rt::Capabilities::screenResolutionX()); }
int SimulatedAdNetwork::screenHeight() { return std::max(1, rt::Capabilities::screenResolutionY()); }
// Pixels per point relative to a 320-pixel-wide phone, rounded down and at least 1. For example,
// 640 gives 2, 1000 gives 3 and 300 gives 1.
int SimulatedAdNetwork::pointScale() { return std::max(1, screenWidth() / 320); }

}  // namespace marbek::adnet
