/*
 * Exposes a request's fields to scripts. setMethod normalises the method, so "post" is stored as
 * "POST", and anything else throws ArgumentError 2008 before method_ is touched.
 */
#include "rt/net/URLRequest.h"

namespace rt {

void URLRequest::setMethod(const std::string& m) {
    const std::string up = asciiUpper(m);
    if (up != URLRequestMethod::GET && up != URLRequestMethod::POST)
        throw ArgumentError("Error #2008: Parameter method must be one of the accepted values.", 2008);
    method_ = up;
}

// Only these four names are known; any other returns false with no base-class lookup.
bool URLRequest::getBuiltin(std::string_view name, Value& out) const {
    if (name == "url") out = Value(url);
    else if (name == "method") out = Value(method_);
    else if (name == "data") out = data;
    else if (name == "contentType") out = Value(contentType);
    else return false;
    return true;
}

bool URLRequest::setBuiltin(std::string_view name, const Value& v) {
    // A null or undefined url becomes the empty string rather than the word.
    if (name == "url") url = v.isNullish() ? "" : v.toString();
    else if (name == "method") setMethod(v.toString());
    else if (name == "data") data = v;
    else if (name == "contentType") contentType = v.toString();
    else return false;
    return true;
}

bool URLRequest::hasBuiltin(std::string_view name) const {
    return name == "url" || name == "method" || name == "data" || name == "contentType";
}

}  // namespace rt
