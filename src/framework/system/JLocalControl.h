#pragma once
// The save store: everything the game remembers between runs, in one file,
// "save4.txt" in the application storage folder, holding one AMF 3 value: an
// object with one property per save key (JLocalDatas) that has been written.
//
// The file is read once, when the controller is made; afterwards reads are
// served from memory as private copies, and every write replaces one key and
// rewrites the whole file.
//
// The file is always replaced atomically (a temporary beside it, synced, then
// renamed), so a crash or power cut mid-write leaves the previous save intact.
// The store encodes the whole save at once and hands the bytes to the
// runtime's writer (rt/files/AtomicWriter), which does the disk work off the
// game's thread and has everything on disk when the program ends or goes to
// the background.
//
// A write the disk refuses (full, read-only) costs nothing the game holds:
// the records stay in memory, the game goes on and the previous file stays
// whole. The store tells the game on the bus (JEvent::SAVE_FAILED), once for
// a run of failures, and writes the whole save again every RETRY_MS until it
// lands (besides the game's own next write and the write at exit); then it
// says so (JEvent::SAVE_WRITTEN). The game shows both to the player. The
// failure is named once on standard error, not at every attempt.
//
// A save that cannot be read, or that holds anything but an object, is kept
// aside as a numbered copy ("save4.txt.bad.1", ".2", ...: the newest
// KEPT_COPIES stay) and reported on standard error, naming the copy, before
// the store starts empty: a damaged save never disappears without a word. A
// save that reads well but holds a record that refers to itself (which no
// game writes) is copied aside the same way before any write can replace it;
// the store keeps its other records and reads that one as empty.
//
// Temporaries of saves that were killed mid-write are removed when the
// program starts (the runtime clears them for every file of the storage
// folder). The decoded save may reach itself (valid data); when the store
// lets it go, at deleteMe or when the store itself goes, the whole graph is
// freed, cycles included; so is a record's old graph when a write replaces it.
//
// On the desktop platform code the store starts empty at every start; the
// file keeps its contents until the first pushData.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/system/JAbsControl.h"
#include "rt/core/Value.h"
#include "rt/files/ByteBuffer.h"
#include "rt/system/Timer.h"

namespace marbek {

class JLocalControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JLocalControl)

public:
    // How often a save the disk refused is written again, in ms.
    static constexpr double RETRY_MS = 10000;
    // How many numbered copies of damaged saves stay beside the save.
    static constexpr int KEPT_COPIES = 5;

    // Reads the save file (see above) and, when it was missing or damaged,
    // queues a file holding the empty store. Only a damaged file that cannot
    // be kept aside reaches the caller, as an IOError.
    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
              const std::shared_ptr<JControlManager>& t_ctrl) override;

    ~JLocalControl() override;
    void deleteMe() override;

    // A deep copy of the value stored under t_id, which the caller may change
    // freely; null when nothing is stored or the value is false-like (null,
    // undefined, false, 0, NaN, the empty text).
    rt::Value getData(const std::string& t_id) const;

    // Stores t_value itself (not a copy: later changes to it reach the file
    // with the next pushData of any key) and queues the whole save for
    // writing. Never fails for the disk's sake (see above).
    void pushData(const std::string& t_id, const rt::Value& t_value);

    // The save file's full path in the current storage folder.
    static std::string savePath();

    // Whether the latest save has failed to reach the disk and is being
    // tried again.
    bool unsaved() const { return _unsaved; }

protected:
    // The decoded save itself (for a subclass that watches its lifetime).
    const std::shared_ptr<rt::Object>& storedObject() const { return _so; }

private:
    static constexpr const char* SAVE_FILENAME = "/save4.txt";
    static constexpr const char* DAMAGED_SUFFIX = ".bad.";

    // Lets go of the decoded save, freeing what only it still holds.
    void dropStore();
    // A private copy of the whole store (null before init, or when the store
    // reaches itself: such a copy could never be freed). Nothing in the game
    // reads the store whole; kept for inspecting a save while debugging.
    rt::Value soData() const;
    void setSoData(const std::string& label, const rt::Value& value);
    // The stored object, or an empty one after the file was found missing or
    // damaged (and replaced by a file holding an empty object).
    static std::shared_ptr<rt::Object> load(const std::string& path);
    // Keeps the damaged save at `path` as the next numbered copy (its bytes
    // when they could be read, else the file itself moved) and names the
    // copy on standard error; `outcome` says what the game does about it.
    static void keepAside(const std::string& path, const rt::ByteBuffer* bytes, const std::string& problem,
                          const std::string& outcome);
    static void write(const std::string& path, const std::shared_ptr<rt::Object>& so);
    // The writer's news of the save file (see AtomicWriter::watch).
    void writeOutcome(bool written, const std::string& cause);
    void retrySave();
    void stopRetry();

    std::shared_ptr<rt::Object> _so;
    bool _unsaved = false;
    rt::TimerPtr _retry;
};

}  // namespace marbek
