/*
 * Reads data-file records and fields from a parsed XML root, returning empty or null results when
 * the root or record is null.
 */
#include "framework/data/DataFileFields.h"

#include "rt/core/Value.h"

namespace marbek {

std::vector<std::shared_ptr<rt::XML>> DataFileFields::records(const std::shared_ptr<rt::XML>& root) {
    return root ? root->elements() : std::vector<std::shared_ptr<rt::XML>>();
}

// Counts child nodes, which may exceed the elements record() indexes, so callers looping to this
// count get null past the last element.
size_t DataFileFields::recordCount(const std::shared_ptr<rt::XML>& root) { return root ? root->childCount() : 0; }

std::shared_ptr<rt::XML> DataFileFields::record(const std::shared_ptr<rt::XML>& root, size_t i) {
    if (!root) return nullptr;
    auto records = root->elements();
    return i < records.size() ? records[i] : nullptr;
}

std::string DataFileFields::text(const std::shared_ptr<rt::XML>& record, const std::string& field) {
    return record ? record->childText(field) : std::string();
}

int DataFileFields::integer(const std::shared_ptr<rt::XML>& record, const std::string& field) {
    return rt::toInt32(rt::stringToNumber(text(record, field)));
}

std::vector<std::string> DataFileFields::list(const std::shared_ptr<rt::XML>& record, const std::string& field) {
    return split(text(record, field));
}

// Splits at every separator and keeps empty pieces: "a,,b" gives "a", "", "b" and "a," gives "a",
// "". The loop ends once find reports no further separator.
std::vector<std::string> DataFileFields::split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t pos = text.find(separator, start);
        parts.push_back(text.substr(start, pos == std::string::npos ? std::string::npos : pos - start));
        if (pos == std::string::npos) return parts;
        start = pos + 1;
    }
}

}  // namespace marbek
