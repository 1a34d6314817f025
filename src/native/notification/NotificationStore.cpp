/*
 * Keeps the list of pending local notifications in memory and mirrors it to a JSON file. load
 * reads the file and sets aside a damaged one. schedule and cancel edit the list, and takeDue
 * removes what has come due and reschedules recurring entries. Each edit goes through changed,
 * which recomputes the cached earliest fire time and queues a write, so a caller can skip takeDue
 * until something can be due.
 */
#include "native/notification/NotificationStore.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>

#include "rt/core/Trace.h"
#include "rt/files/AtomicWriter.h"

namespace marbek::native {

// Recurrence 1 adds a day, 2 a week, 3 a calendar month and 4 a calendar year, all in UTC. Any
// other value returns the time unchanged; takeDue never passes one.
int64_t nextOccurrence(int64_t time, int32_t recurrence) {
    switch (recurrence) {
        case 1: return time + 86400;
        case 2: return time + 7 * 86400;
        case 3:
        case 4: {
            std::time_t t = static_cast<std::time_t>(time);
            std::tm tm{};
            gmtime_r(&t, &tm);
            // timegm normalizes overflowing fields. Month 12 becomes January of the next year, and
            // 31 January plus a month becomes 3 March (2 March in a leap year).
            if (recurrence == 3) tm.tm_mon += 1;
            else tm.tm_year += 1;
            return static_cast<int64_t>(timegm(&tm));
        }
        default: return time;
    }
}

void NotificationStore::load() {
    pending_.clear();
    earliest_ = std::numeric_limits<int64_t>::max();
    // Another store of this file in this run may still be writing it.
    rt::AtomicWriter::instance().settle(path_);
    std::ifstream in(path_, std::ios::binary);
    if (!in) return;
    std::stringstream text;
    text << in.rdbuf();
    try {
        const nlohmann::json doc = nlohmann::json::parse(text.str());
        // A missing message, title or fireTime throws and discards the whole file; recurrence and
        // id default to 0 when absent.
        for (const auto& n : doc.at("notifications"))
            pending_.push_back({n.at("message").get<std::string>(), n.at("title").get<std::string>(),
                                n.at("fireTime").get<int64_t>(), n.value("recurrence", 0), n.value("id", 0)});
    } catch (const std::exception&) {
        // Entries read before the bad one are dropped, and the earliest time is recomputed below
        // from the empty list.
        pending_.clear();
        const std::string aside = path_ + ".damaged";
        std::error_code ec;
        std::filesystem::rename(path_, aside, ec);
        rt::logError("notifications: " + path_ + " is damaged; set aside as " + aside + ", starting empty");
    }
    findEarliest();
}

void NotificationStore::findEarliest() {
    earliest_ = std::numeric_limits<int64_t>::max();
    for (const LocalNotification& n : pending_) earliest_ = std::min(earliest_, n.fireTime);
}

void NotificationStore::changed() {
    findEarliest();
    save();
}

void NotificationStore::save() const {
    nlohmann::json doc;
    doc["notifications"] = nlohmann::json::array();
    for (const LocalNotification& n : pending_)
        doc["notifications"].push_back({{"message", n.message},
                                        {"title", n.title},
                                        {"fireTime", n.fireTime},
                                        {"recurrence", n.recurrence},
                                        {"id", n.id}});
    // Indented output keeps the file readable; invalid UTF-8 in a text is replaced instead of
    // throwing.
    const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path_).parent_path(), ec);
    // A write the disk refuses is reported by the writer and tried again.
    rt::AtomicWriter::instance().write(path_, std::vector<uint8_t>(text.begin(), text.end()));
}

void NotificationStore::schedule(const LocalNotification& n) {
    // Only a nonzero id replaces an entry, so notifications scheduled with id 0 accumulate side by
    // side.
    if (n.id != 0)
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [&](const LocalNotification& p) { return p.id == n.id; }),
                       pending_.end());
    pending_.push_back(n);
    changed();
}

void NotificationStore::cancel(int32_t id) {
    // Id 0 clears the whole list, including entries that were scheduled with an id.
    if (id == 0) pending_.clear();
    else
        pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                      [&](const LocalNotification& p) { return p.id == id; }),
                       pending_.end());
    changed();
}

std::vector<LocalNotification> NotificationStore::takeDue(int64_t now) {
    std::vector<LocalNotification> due;
    std::vector<LocalNotification> keep;
    for (LocalNotification& n : pending_) {
        // An entry due exactly at now is taken, not kept.
        if (n.fireTime > now) {
            keep.push_back(n);
            continue;
        }
        due.push_back(n);
        if (n.recurrence >= 1 && n.recurrence <= 4) {
            LocalNotification next = n;
            while (next.fireTime <= now) next.fireTime = nextOccurrence(next.fireTime, next.recurrence);
            keep.push_back(next);
        }
    }
    // With nothing due, the list and file are left alone, so an idle call writes nothing.
    if (due.empty()) return due;
    // stable_sort keeps entries with equal times in their list order.
    std::stable_sort(due.begin(), due.end(),
                     [](const LocalNotification& a, const LocalNotification& b) { return a.fireTime < b.fireTime; });
    // Kept entries keep their relative order, with each recurring one in the place its due
    // original held.
    pending_ = std::move(keep);
    changed();
    return due;
}

}  // namespace marbek::native
