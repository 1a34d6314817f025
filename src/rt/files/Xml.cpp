/*
 * Wraps a pugixml document as script-visible XML nodes. parse loads the text with escapes, CDATA
 * and trimmed text, refuses a document with no root element or with too-deep nesting, and returns
 * the root element. Every XML holds a shared_ptr to the whole document plus a raw node pointer, so
 * any wrapper made by children, elements or child keeps the tree alive. Element and Text nodes
 * share one class, and Text ones answer empty, zero or false to the element-only queries.
 */
#include "rt/files/Xml.h"

#include <pugixml.hpp>

#include <algorithm>
#include <sstream>

namespace rt {

namespace {

// Rebuilds a pugi handle from the stored raw pointer; the const_cast is needed because the handle
// takes a non-const node struct.
pugi::xml_node nodeOf(const void* p) { return pugi::xml_node(static_cast<pugi::xml_node_struct*>(const_cast<void*>(p))); }

bool isText(const pugi::xml_node& n) { return n.type() == pugi::node_pcdata || n.type() == pugi::node_cdata; }

// The first element below `root` (level 1) that lies deeper than maxDepth
// levels, or an empty node. Walks the tree without recursion, since the
// tree it checks may be as deep as the text allows.
pugi::xml_node firstTooDeep(pugi::xml_node root, size_t maxDepth) {
    // depth is the element level of n, with root at level 1: with maxDepth 2, a grandchild of root
    // is level 3 and is returned.
    size_t depth = 1;
    pugi::xml_node n = root;
    for (;;) {
        if (pugi::xml_node c = n.first_child(); c) {
            // Only elements count as levels; text and other leaves are skipped.
            while (c && c.type() != pugi::node_element) c = c.next_sibling();
            if (c) {
                n = c;
                // The walk is in document order, so the element returned is the first too-deep one
                // in the text.
                if (++depth > maxDepth) return n;
                continue;
            }
        }
        // No child element: on to the next element sibling, climbing as needed.
        for (;;) {
            // Back at root means every element below it was visited; a root with no child elements
            // ends here at once.
            if (n == root) return {};
            pugi::xml_node s = n.next_sibling();
            while (s && s.type() != pugi::node_element) s = s.next_sibling();
            if (s) {
                n = s;
                break;
            }
            // Climbing to the parent takes depth back one level; the loop then looks for the
            // parent's next element sibling.
            n = n.parent();
            --depth;
        }
    }
}

}  // namespace

XML::XML(std::shared_ptr<pugi::xml_document> doc, const void* node, Kind kind)
    : doc_(std::move(doc)), node_(node), kind_(kind) {}

std::shared_ptr<XML> XML::parse(std::string_view text, size_t maxDepth) {
    auto doc = std::make_shared<pugi::xml_document>();
    const unsigned flags = pugi::parse_cdata | pugi::parse_escapes | pugi::parse_wconv_attribute | pugi::parse_eol |
                           pugi::parse_trim_pcdata;
    // The flags omit comments and processing instructions, and whitespace-only text is not kept,
    // so none of these reach the tree.
    pugi::xml_parse_result r = doc->load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
    const std::string prefix = "Error #1090: XML parser failure: ";
    if (!r)
        throw XMLError(prefix + r.description() + " at byte " + std::to_string(r.offset) + ".",
                       static_cast<size_t>(r.offset));
    pugi::xml_node root = doc->document_element();
    // A text holding only a declaration or comments parses without error yet has no element.
    if (!root) throw XMLError(prefix + "no root element.", 0);
    if (pugi::xml_node deep = firstTooDeep(root, maxDepth)) {
        // A negative offset from offset_debug is reported as byte 0.
        const auto at = static_cast<size_t>(std::max<ptrdiff_t>(deep.offset_debug(), 0));
        throw XMLError(prefix + "elements nested deeper than " + std::to_string(maxDepth) + " levels at byte " +
                           std::to_string(at) + ".",
                       at);
    }
    return std::make_shared<XML>(doc, root.internal_object(), Kind::Element);
}

std::string XML::name() const { return kind_ == Kind::Element ? nodeOf(node_).name() : ""; }

// Only direct text children count: <a>x<b>y</b>z</a> gives "xz".
std::string XML::text() const {
    pugi::xml_node n = nodeOf(node_);
    if (kind_ == Kind::Text) return n.value();
    std::string out;
    for (pugi::xml_node c : n.children())
        if (isText(c)) out += c.value();
    return out;
}

bool XML::hasSimpleContent() const {
    if (kind_ == Kind::Text) return true;
    for (pugi::xml_node c : nodeOf(node_).children())
        if (c.type() == pugi::node_element) return false;
    return true;
}

// Printed with two-space indentation; the trailing line breaks the printer adds are cut off.
std::string XML::toXMLString() const {
    if (kind_ == Kind::Text) return nodeOf(node_).value();
    std::ostringstream os;
    nodeOf(node_).print(os, "  ", pugi::format_indent);
    std::string s = os.str();
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

// <a>5</a> gives "5"; <a><b/></a> gives its markup.
std::string XML::toString() const { return hasSimpleContent() ? text() : toXMLString(); }

std::vector<std::shared_ptr<XML>> XML::children() const {
    std::vector<std::shared_ptr<XML>> out;
    if (kind_ == Kind::Text) return out;
    for (pugi::xml_node c : nodeOf(node_).children()) {
        // Each call makes new wrappers, so two calls give different objects for the same node.
        if (c.type() == pugi::node_element) out.push_back(std::make_shared<XML>(doc_, c.internal_object(), Kind::Element));
        else if (isText(c)) out.push_back(std::make_shared<XML>(doc_, c.internal_object(), Kind::Text));
    }
    return out;
}

// Counts the same nodes children() returns, without making wrappers.
size_t XML::childCount() const {
    if (kind_ == Kind::Text) return 0;
    size_t n = 0;
    for (pugi::xml_node c : nodeOf(node_).children())
        if (c.type() == pugi::node_element || isText(c)) ++n;
    return n;
}

// The name "*" matches every element.
std::vector<std::shared_ptr<XML>> XML::elements(std::string_view name) const {
    std::vector<std::shared_ptr<XML>> out;
    if (kind_ == Kind::Text) return out;
    for (pugi::xml_node c : nodeOf(node_).children())
        if (c.type() == pugi::node_element && (name == "*" || name == c.name()))
            out.push_back(std::make_shared<XML>(doc_, c.internal_object(), Kind::Element));
    return out;
}

std::shared_ptr<XML> XML::child(std::string_view name) const {
    if (kind_ == Kind::Text) return nullptr;
    for (pugi::xml_node c : nodeOf(node_).children())
        if (c.type() == pugi::node_element && name == c.name()) return std::make_shared<XML>(doc_, c.internal_object(), Kind::Element);
    return nullptr;
}

std::string XML::childText(std::string_view name) const {
    auto c = child(name);
    return c ? c->text() : std::string();
}

std::string XML::attribute(std::string_view name) const {
    if (kind_ == Kind::Text) return "";
    // The name is copied to get a terminated string; a missing attribute gives pugixml's empty
    // value.
    return nodeOf(node_).attribute(std::string(name).c_str()).value();
}

bool XML::hasAttribute(std::string_view name) const {
    if (kind_ == Kind::Text) return false;
    return static_cast<bool>(nodeOf(node_).attribute(std::string(name).c_str()));
}

}  // namespace rt
