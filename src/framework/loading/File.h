#pragma once
// The game's file loader (not the runtime's rt::File): downloads one file by
// URL through an rt::Loader, either an art library whose classes are then
// looked up by name, or a picture shown as a Bitmap. Libraries all load into
// the program's current class domain, so every library's symbols are found
// through any loader.
//
// A failed attempt is retried up to three times, 100 ms apart, each retry
// with a cache-buster in the query; only the fourth failure calls onError.
// A local file that was read but refused as damaged cannot heal: it calls
// onError at once, without a retry.
// Progress callbacks with three parameters also get a speed text. Every File
// stays referenced from a class-wide set from its creation until its load
// completes or finally fails, so a caller need not keep it alive.
//
// loadList() fetches several URLs strictly one after another.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "framework/loading/ILibraryLoader.h"
#include "rt/core/Function.h"
#include "rt/core/Value.h"
#include "rt/display/Bitmap.h"
#include "rt/library/ApplicationDomain.h"
#include "rt/files/ByteArray.h"
#include "rt/library/Loader.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ProgressEvent.h"
#include "rt/system/Timer.h"

namespace marbek {

class File : public rt::ScriptObject, public ILibraryLoader {
public:
    // Makes a File and enters it into the class-wide set of loading files.
    static std::shared_ptr<File> make();
    File();
    ~File() override;

    std::string className() const override { return "File"; }
    bool isDynamic() const override { return false; }

    // Class-wide version hook: a non-empty answer is appended as "?v=" + answer.
    static std::function<std::string(const std::string& url)> onVersion;

    // (bytesTotal, bytesLoaded) or, when it declares three parameters,
    // (bytesTotal, bytesLoaded, speed text such as "1.5kb/s").
    rt::FunctionPtr onProgress;
    rt::FunctionPtr onComplete;  // once, when the file has loaded
    rt::FunctionPtr onError;     // once, when the last retry has failed

    void load(const std::string& s_url) override;

    // The class named `name` in the loaded file's class domain; rt::Error
    // "<name> not found in <url>\n<why>" when there is none (or nothing has loaded).
    rt::ClassPtr getClassByName(const std::string& name) const;
    // The same, or null on any failure.
    rt::ClassPtr getUIClassByName(const std::string& name) const;
    // A new instance of getClassByName(name), built without arguments.
    rt::Value getClassObject(const std::string& name) const;

    const rt::LoaderPtr& loader() const { return _loader; }
    const rt::ApplicationDomainPtr& applicationDomain() const { return _applicationDomain; }
    // The raw bytes of the loaded file.
    rt::ByteArrayPtr bytes() const;
    // The loaded content when it is a picture, else null.
    std::shared_ptr<rt::Bitmap> bitmap() const;

    // ---- as a library loader
    void setCallbacks(rt::FunctionPtr complete, rt::FunctionPtr progress, rt::FunctionPtr error) override {
        onComplete = std::move(complete);
        onProgress = std::move(progress);
        onError = std::move(error);
    }
    rt::Value classByName(const std::string& name) override { return rt::Value(getClassByName(name)); }
    bool refusedAsDamaged() const override { return _damaged; }

    // ---- lists
    // Loads the URLs one after another. t_oncomplete(array of the list's
    // Files, in order) after the last; t_onecompleted(index) after every other
    // item; t_onprogress with (count, index, percent, speed), (index, percent,
    // speed) or (index, percent) by the parameters it declares; t_error(index)
    // when an item fails after its retries, which ends the list. Returns the
    // list's id.
    static int loadList(const std::shared_ptr<rt::Array>& t_urllist, rt::FunctionPtr t_oncomplete,
                        rt::FunctionPtr t_onprogress = nullptr, rt::FunctionPtr t_onecompleted = nullptr,
                        rt::FunctionPtr t_error = nullptr);
    static int loadList(const std::vector<std::string>& t_urllist, rt::FunctionPtr t_oncomplete,
                        rt::FunctionPtr t_onprogress = nullptr, rt::FunctionPtr t_onecompleted = nullptr,
                        rt::FunctionPtr t_error = nullptr);
    // Stops a running list after the file in flight: no further callback of it.
    static void stopLoadList(int id);

    // A list item's percent: 0 while the total is unknown (0), at most 100.
    static int listPercent(double bytesLoaded, double bytesTotal);

    // Files still loading (or constructed and never loaded).
    static size_t loadingCount();

    // ---- for tests and diagnostics
    double speed() const { return _speed; }
    int retriesLeft() const { return _reloadCount; }

private:
    void addEvent();
    void removeEvent();
    void complete();
    void progress(std::shared_ptr<rt::ProgressEvent> event);
    void securityErrorHandler();
    void ioErrorHandler(std::shared_ptr<rt::IOErrorEvent> event);
    void addTemp();
    void removeTemp();
    void delayToLoad();
    void startLoad();
    void stopLoad();

    static void loadOne(std::shared_ptr<rt::Array> s_urllist, int s_index, std::shared_ptr<rt::Array> s_temp,
                        rt::FunctionPtr s_oncomplete, rt::FunctionPtr s_onprogress, rt::FunctionPtr s_onecompleted,
                        rt::FunctionPtr s_error, int s_id);
    static void resetClassState();

    uint32_t _lastBytes = 0;
    int _urlRnd = 0;
    int _reloadCount = 3;
    bool _damaged = false;  // the last attempt read a local file and refused it
    std::string _uri;
    rt::LoaderPtr _loader;
    rt::ApplicationDomainPtr _applicationDomain;
    rt::TimerPtr _timer;
    double _speed;

    static std::unordered_set<std::shared_ptr<File>> _temp;
    static int _id;
    static std::map<int, bool> _processes;
};

using FilePtr = std::shared_ptr<File>;

}  // namespace marbek
