#pragma once
// Calls into an extension context that may be missing (no native side) or
// disposed. Such a call is not made: the caller gets false and one debug line
// naming the bridge and the function, and answers what its operation answers
// when the device is unsupported. Errors raised by a real call pass through.
#include <string>

#include "rt/extension/ExtensionContext.h"

namespace marbek {

// True when the context can take calls.
bool contextUsable(const rt::ExtensionContextPtr& context);

// True when the device's manufacturer names `what` ("iOS", "Android").
bool manufacturerHas(const char* what);
// True on iOS or Android: the devices the bridges' native sides exist for.
bool mobileDevice();
// True on iOS or Android with a context that can take calls.
bool mobileContextUsable(const rt::ExtensionContextPtr& context);

// Calls `function` when the context can take calls and stores the answer in
// `answer`; otherwise writes "<bridge>: <function> not called: no extension
// context" and answers false.
bool callContext(const rt::ExtensionContextPtr& context, const char* bridge, const std::string& function,
                 const rt::Args& args, rt::Value& answer);

}  // namespace marbek
