#pragma once
// Reading a data file into records: the one loop behind every data table.
//
// A data table (JTaskDatas, JClothingDatas, ...) names its data file's type
// and its fields; read() hands back one new plain object per record, in file
// order, with the fields in the order given, each read by the rules of
// DataFileFields:
//   text     the element's text unchanged ("" when missing)
//   integer  the text as an integer (0 when missing or not a number)
//   list     the text split at "," into an array of texts
//
//   static const std::vector<RecordTable::Field> kFields = {
//       RecordTable::integer("id"), RecordTable::text("name"), RecordTable::list("conflict")};
//   for (const auto& rec : RecordTable::read(JEmbedClassPbjData::TYPE_ACHIEVEMENT, kFields))
//       table[rec->get("id").toInt32()] = rec;   // the later of two equal ids wins
//
// A data text that was never stored or is not XML throws the parse error of
// XMLAsset, as getEmbedData does: a table marks itself as built before it
// reads, so that the first lookup fails and later ones find it empty.
#include <memory>
#include <string>
#include <vector>

#include "rt/core/Value.h"
#include "rt/files/Xml.h"

namespace marbek {

class RecordTable {
public:
    RecordTable() = delete;

    enum class Kind { Text, Integer, List };
    struct Field {
        std::string name;
        Kind kind = Kind::Text;
    };
    static Field text(std::string name) { return {std::move(name), Kind::Text}; }
    static Field integer(std::string name) { return {std::move(name), Kind::Integer}; }
    static Field list(std::string name) { return {std::move(name), Kind::List}; }

    // The records of the stored data file of `type` (a JEmbedClassPbjData type).
    static std::vector<std::shared_ptr<rt::Object>> read(const std::string& type, const std::vector<Field>& fields);
    // The records of a parsed data file (none for a null root). Touches
    // nothing but the tree, so a reader off the loop's thread may use it.
    static std::vector<std::shared_ptr<rt::Object>> read(const std::shared_ptr<rt::XML>& root,
                                                         const std::vector<Field>& fields);
};

}  // namespace marbek
