#pragma once
// Turns a data file's text into an XML tree, with one fixed message for text
// that is not well-formed XML.
//
// Every refusal says where the fault lies (line and byte), so that a person
// can find it in the file: an empty text, text in UTF-16 (a byte-order mark,
// or the NUL bytes of its ASCII characters), bytes that are not UTF-8, markup
// that is not well-formed, or elements nested deeper than a data file's
// shape (a root, its records, their fields) can explain.
#include <memory>
#include <string>

#include "rt/core/Value.h"
#include "rt/files/Xml.h"

namespace marbek {

class XMLAsset {
public:
    static constexpr const char* INVALID = "Class must embed an XML document containing valid mark-up. ";
    // Element levels a data file may have; the data files use three.
    static constexpr size_t MAX_DEPTH = 16;

    explicit XMLAsset(const rt::Value& asset) : _xml(createXML(asset)) {}

    // The root element of asset's text. Throws an Error with INVALID + the
    // parser's message when the text is missing, not UTF-8 (the only
    // encoding the data files are written in), not well-formed or deeper
    // than MAX_DEPTH.
    static std::shared_ptr<rt::XML> createXML(const rt::Value& asset);
    // The same for a text at hand; safe on any thread (a remote list is
    // parsed on the background worker).
    static std::shared_ptr<rt::XML> fromText(const std::string& text);

    // What is wrong, without the fixed INVALID preamble: for a log line that
    // names the file itself.
    static std::string causeOf(const std::string& message);

    const std::shared_ptr<rt::XML>& xml() const { return _xml; }

protected:
    std::shared_ptr<rt::XML> _xml;
};

}  // namespace marbek
