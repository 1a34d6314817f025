/*
 * Runs one GET through a runtime URLLoader and pumps frames, each with a loopback network wait,
 * until the loader reports completion or an IO error; it returns the body text, or empty.
 */
#include "support/FetchText.h"

#include "rt/core/Function.h"
#include "rt/net/URLLoader.h"
#include "rt/system/IOErrorEvent.h"
#include "support/Pump.h"

namespace marbek::testing {

std::string fetchText(const std::string& url, int maxFrames) {
    auto text = std::make_shared<std::string>();
    auto finished = std::make_shared<bool>(false);
    auto loader = rt::URLLoader::make();
    // Held weakly so the loader's own listener does not keep the loader alive.
    std::weak_ptr<rt::URLLoader> weak = loader;
    loader->addEventListener(rt::Event::COMPLETE, rt::fn([text, finished, weak] {
        if (auto l = weak.lock()) *text = l->data.toString();
        *finished = true;
    }));
    loader->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::fn([finished] { *finished = true; }));
    loader->load(rt::URLRequest(url));
    pumpUntil([&] { return *finished; }, maxFrames, kLoopbackWaitMs);
    return *text;
}

}  // namespace marbek::testing
