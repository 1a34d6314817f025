#pragma once
// Turns a data file's text into an XML tree, with one fixed message for text
// that is not well-formed XML.
#include <memory>
#include <string>

#include "rt/core/Value.h"
#include "rt/io/Xml.h"

namespace marbek {

class XMLAsset {
public:
    static constexpr const char* INVALID = "Class must embed an XML document containing valid mark-up. ";

    explicit XMLAsset(const rt::Value& asset) : _xml(createXML(asset)) {}

    // The root element of asset's text. Throws an Error with INVALID + the
    // parser's message when the text is missing, not UTF-8 (the only
    // encoding the data files are written in) or not well-formed.
    static std::shared_ptr<rt::XML> createXML(const rt::Value& asset);

    const std::shared_ptr<rt::XML>& xml() const { return _xml; }

protected:
    std::shared_ptr<rt::XML> _xml;
};

}  // namespace marbek
