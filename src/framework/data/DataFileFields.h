#pragma once
// How every data file is read: one root element whose children are the
// records, in document order; a record's child elements are its fields.
//  - text field: the element's text unchanged, empty when it is missing;
//  - integer field: the text as the runtime converts text to an integer
//    (decimal with optional sign and white space, fraction truncated toward
//    zero; empty, missing or not a number gives 0);
//  - list field: the text split at every "," without trimming; the empty text
//    gives a list holding one empty string.
#include <memory>
#include <string>
#include <vector>

#include "rt/files/Xml.h"

namespace marbek {

class DataFileFields {
public:
    DataFileFields() = delete;

    // Every record, in document order: the root's child elements. Walk
    // these rather than record(i) over a count: each record(i) walks the
    // root's children again, which makes a loop over a large file quadratic.
    static std::vector<std::shared_ptr<rt::XML>> records(const std::shared_ptr<rt::XML>& root);
    // Number of records: the root's child nodes.
    static size_t recordCount(const std::shared_ptr<rt::XML>& root);
    // Record i: the i-th child element, or null when there is none.
    static std::shared_ptr<rt::XML> record(const std::shared_ptr<rt::XML>& root, size_t i);

    static std::string text(const std::shared_ptr<rt::XML>& record, const std::string& field);
    static int integer(const std::shared_ptr<rt::XML>& record, const std::string& field);
    static std::vector<std::string> list(const std::shared_ptr<rt::XML>& record, const std::string& field);
    static std::vector<std::string> split(const std::string& text, char separator = ',');
};

}  // namespace marbek
