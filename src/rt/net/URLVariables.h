#pragma once
// Name/value pairs sent with a request, kept as the object's dynamic
// properties in insertion order. toString() gives "a=1&b=x%20y" (every byte
// but letters, digits and "-_.~" percent-encoded, UTF-8); decode() reads such
// text back ('+' is a space), a repeated name collecting its values in an Array.
#include <memory>
#include <string>
#include <string_view>

#include "rt/core/Value.h"

namespace rt {

class URLVariables : public ScriptObject {
public:
    explicit URLVariables(std::string_view source = "");
    static std::shared_ptr<URLVariables> make(std::string_view source = "") { return std::make_shared<URLVariables>(source); }

    std::string className() const override { return "URLVariables"; }
    std::string toString() const override;
    // Error #2101 when a piece has no "=".
    void decode(std::string_view source);
};

using URLVariablesPtr = std::shared_ptr<URLVariables>;

std::string urlEncode(std::string_view text);
std::string urlDecode(std::string_view text);

}  // namespace rt
