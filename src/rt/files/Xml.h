#pragma once
// XML trees for the game's data files and remote lists, over pugixml.
//
// Parsing drops comments, processing instructions and white-space-only text,
// and trims leading and trailing white space of text nodes, as the runtime's
// XML does. A malformed document is an XMLError (a TypeError) carrying the
// parser's message and the byte offset of the fault.
//
// Nesting is bounded: a document whose elements lie deeper than the bound is
// refused like a malformed one, at the first element too deep. The parser
// itself does not recurse, so the bound is about what a reader of the tree
// may assume (no walk of a tree built here needs a deep stack), not about the
// parse.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "rt/core/Errors.h"
#include "rt/core/Value.h"

namespace pugi {
class xml_document;
}

namespace rt {

// A document that is not well-formed or nests too deep.
class XMLError : public TypeError {
public:
    XMLError(const std::string& message, size_t offset) : TypeError(message, 1090), offset_(offset) {}
    // The byte of the text where the fault was found.
    size_t offset() const { return offset_; }

private:
    size_t offset_;
};

class XML : public ScriptObject {
public:
    enum class Kind { Element, Text };

    // Element levels a document may have (its root element is level 1).
    static constexpr size_t MAX_DEPTH = 256;

    // Parses a document; its root element is returned. An element deeper
    // than maxDepth levels makes it an XMLError.
    static std::shared_ptr<XML> parse(std::string_view text, size_t maxDepth = MAX_DEPTH);

    std::string className() const override { return "XML"; }
    bool isDynamic() const override { return false; }
    // Text of a simple element (or of a text node); the markup for complex content.
    std::string toString() const override;
    std::string toXMLString() const;

    Kind kind() const { return kind_; }
    std::string name() const;      // element name; empty for text
    std::string text() const;      // concatenated text children (trimmed); a text node's own text
    bool hasSimpleContent() const;

    // Child nodes in document order (elements and text nodes).
    std::vector<std::shared_ptr<XML>> children() const;
    size_t childCount() const;
    // Child elements, all of them or those of one name.
    std::vector<std::shared_ptr<XML>> elements(std::string_view name = "*") const;
    // The first child element of that name, or null.
    std::shared_ptr<XML> child(std::string_view name) const;
    // The text of the first child element of that name, empty when there is none.
    std::string childText(std::string_view name) const;
    // Attribute value, empty when missing.
    std::string attribute(std::string_view name) const;
    bool hasAttribute(std::string_view name) const;

    struct Impl;
    XML(std::shared_ptr<pugi::xml_document> doc, const void* node, Kind kind);

private:
    std::shared_ptr<pugi::xml_document> doc_;  // keeps the tree alive
    const void* node_;                          // a pugi::xml_node_struct*
    Kind kind_;
};

using XMLPtr = std::shared_ptr<XML>;

}  // namespace rt
