#pragma once
// A table built lazily from a data file and keyed by id: the one shape of the
// task, clothing, achievement and campaign tables and of the more-games links.
//
// The table is built once, on its first lookup (or when start-up's load chain
// asks for it). It is marked as built before its text is read, so a text that
// is missing or not XML fails that build and leaves the table empty for the
// rest of the run; clear() forgets it (a fresh start of the system).
//
//   static KeyedTable<> _datas;  // defined in the table's .cpp, beside its reset
//   const RecordsById& rows = _datas.build([] { return RecordsById::of(RecordTable::read(type, fields)); });
//   return rows.find(t_id);
//
// A list that may hold thousands of records registers its reader once, at
// load time, with readTableAhead: the reader then runs on the background
// worker with the list's parse, and the build takes its rows over
// (takeOrRead) instead of reading on a frame. Such a reader touches nothing
// but the tree it is given.
#include <any>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "framework/data/JEmbedClassPbjData.h"
#include "rt/core/Value.h"
#include "rt/files/Xml.h"

namespace marbek {

// Records keyed by an integer field: a later record of one key replaces the
// earlier one, and `records` counts every record, repeats included.
struct RecordsById {
    std::map<int, std::shared_ptr<rt::Object>> byId;
    int records = 0;

    static RecordsById of(std::vector<std::shared_ptr<rt::Object>> recs, const char* key = "id");
    // The record of that key; null when none.
    std::shared_ptr<rt::Object> find(int id) const;
};

template <class Rows = RecordsById>
class KeyedTable {
public:
    // The rows, read by `read` on the first call only. When `read` throws,
    // the table stays built and empty, and the error goes to the caller.
    template <class Read>
    const Rows& build(Read&& read) {
        if (!_rows) {
            _rows.emplace();
            *_rows = std::forward<Read>(read)();
        }
        return *_rows;
    }
    bool built() const { return _rows.has_value(); }
    // The rows as built (only once built).
    const Rows& rows() const { return *_rows; }
    void clear() { _rows.reset(); }

private:
    std::optional<Rows> _rows;
};

template <class Rows>
using TableReader = Rows (*)(const std::shared_ptr<rt::XML>&);

// Makes `read` the reader of data files of `type` that runs with their parse
// on the background worker. Answers true, so that a table can register at
// load time: `const bool readAhead = readTableAhead(TYPE, &readList);`.
template <class Rows>
bool readTableAhead(const std::string& type, TableReader<Rows> read) {
    JEmbedClassPbjData::readAheadWith(
        type, [read](const std::shared_ptr<rt::XML>& list) { return std::any(std::make_shared<Rows>(read(list))); });
    return true;
}

// The rows read ahead with the stored text of `type`, or, when none were,
// the rows `read` makes of the stored text now.
template <class Rows>
Rows takeOrRead(const std::string& type, TableReader<Rows> read) {
    if (std::any ahead = JEmbedClassPbjData::takeTable(type); ahead.has_value())
        return std::move(*std::any_cast<std::shared_ptr<Rows>>(ahead));
    return read(JEmbedClassPbjData::getEmbedData(type));
}

}  // namespace marbek
