/*
 * Parses a runtime value's text as XML; a nullish value or any parse failure becomes an rt::Error
 * prefixed with INVALID and code 0.
 */
#include "framework/XMLAsset.h"

#include "rt/core/Errors.h"

namespace marbek {

std::shared_ptr<rt::XML> XMLAsset::createXML(const rt::Value& asset) {
    if (asset.isNullish()) throw rt::Error(std::string(INVALID) + "There is no text to parse.", 0);
    try {
        return rt::XML::parse(asset.toString());
    } catch (const std::exception& e) {
        throw rt::Error(std::string(INVALID) + e.what(), 0);
    }
}

}  // namespace marbek
