#include "framework/data/KeyedTable.h"

namespace marbek {

// Keys each record by its key field converted to an int; a later record of one key replaces the
// earlier one, while the count includes repeats.
RecordsById RecordsById::of(std::vector<std::shared_ptr<rt::Object>> recs, const char* key) {
    RecordsById out;
    for (auto& rec : recs) {
        const int id = rec->get(key).toInt32();
        out.byId[id] = std::move(rec);
        ++out.records;
    }
    return out;
}

std::shared_ptr<rt::Object> RecordsById::find(int id) const {
    auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

}  // namespace marbek
