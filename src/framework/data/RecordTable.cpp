/*
 * Builds one new object per record element of a data file's tree. The type overload fetches the
 * stored tree and passes it on, and the tree overload reads each listed field of each record
 * through DataFileFields, keyed by the field's name.
 */
#include "framework/data/RecordTable.h"

#include "framework/data/DataFileFields.h"
#include "framework/data/JEmbedClassPbjData.h"

namespace marbek {

std::vector<std::shared_ptr<rt::Object>> RecordTable::read(const std::string& type, const std::vector<Field>& fields) {
    return read(JEmbedClassPbjData::getEmbedData(type), fields);
}

std::vector<std::shared_ptr<rt::Object>> RecordTable::read(const std::shared_ptr<rt::XML>& root,
                                                           const std::vector<Field>& fields) {
    using F = DataFileFields;
    const auto records = F::records(root);
    std::vector<std::shared_ptr<rt::Object>> out;
    // Exactly one object per record, so one allocation covers the whole result.
    out.reserve(records.size());
    for (const auto& r : records) {
        auto rec = rt::Object::make();
        for (const Field& f : fields) {
            switch (f.kind) {
                case Kind::Text: rec->set(f.name, rt::Value(F::text(r, f.name))); break;
                case Kind::Integer: rec->set(f.name, rt::Value(F::integer(r, f.name))); break;
                // The braces scope items to this case, which a switch needs for a local with an
                // initializer.
                case Kind::List: {
                    auto items = rt::Array::make();
                    for (const std::string& part : F::list(r, f.name)) items->push(rt::Value(part));
                    rec->set(f.name, rt::Value(items));
                    break;
                }
            }
        }
        out.push_back(std::move(rec));
    }
    return out;
}

}  // namespace marbek
