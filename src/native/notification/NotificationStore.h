#pragma once
// The stand-in's pending local notifications, kept in "notifications.json" of
// the storage folder so that they outlive the program as the device's own
// would. A damaged file is set aside as "notifications.json.damaged" (with a
// message naming it) and the list starts empty. The file is replaced through
// the runtime's writer (rt/files/AtomicWriter), off the game's thread.
#include <cstdint>
#include <string>
#include <vector>

namespace marbek::native {

struct LocalNotification {
    std::string message;
    std::string title;
    int64_t fireTime = 0;  // seconds since 1970
    int32_t recurrence = 0;
    int32_t id = 0;        // 0: scheduled without an id
};

class NotificationStore {
public:
    explicit NotificationStore(std::string path) : path_(std::move(path)) {}

    // Reads the file (an empty list when there is none).
    void load();
    const std::vector<LocalNotification>& pending() const { return pending_; }

    // Adds one; an id other than 0 replaces the pending one with that id.
    void schedule(const LocalNotification& n);
    // Removes the one with the id, or every one for id 0.
    void cancel(int32_t id);
    // Takes out every notification due at `nowSeconds` (earliest first); a
    // recurring one is kept, moved on to its next time after now.
    std::vector<LocalNotification> takeDue(int64_t nowSeconds);
    // The earliest fire time, or INT64_MAX when nothing is pending (kept
    // with the list, so that asking once a frame costs nothing).
    int64_t earliest() const { return earliest_; }

    const std::string& path() const { return path_; }

private:
    // After every change of the list: the earliest time again, and the file.
    void changed();
    void findEarliest();
    void save() const;

    std::string path_;
    std::vector<LocalNotification> pending_;
    int64_t earliest_ = INT64_MAX;
};

// The next fire time of a recurring notification after `time` (seconds).
int64_t nextOccurrence(int64_t time, int32_t recurrence);

}  // namespace marbek::native
