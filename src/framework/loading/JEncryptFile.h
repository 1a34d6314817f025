#pragma once
// Loads the model library from its scrambled package "2_Model.zip" (see
// ModelPackage.h): reads the package with the zip reader, unscrambles its
// first entry, loads the result as a library into the program's current
// class domain and hands out the model clip.
//
// Calling order: make, set onComplete, load(); once onComplete has fired,
// getClassByName() gives the model clip, the same object on every call.
//
// A missing, cut-off or damaged package, and a library that does not load,
// end without any callback; each is reported once on standard error with
// the package's path, so a stalled start-up says why.
#include <memory>
#include <string>
#include <vector>

#include "framework/loading/ILibraryLoader.h"
#include "rt/core/Function.h"
#include "rt/display/MovieClip.h"
#include "rt/files/ByteArray.h"
#include "rt/library/Loader.h"
#include "zip/ZipArchive.h"

namespace marbek {

class JEncryptFile : public rt::ScriptObject, public ILibraryLoader {
public:
    static std::shared_ptr<JEncryptFile> make() { return std::make_shared<JEncryptFile>(); }

    std::string className() const override { return "JEncryptFile"; }
    bool isDynamic() const override { return false; }

    rt::FunctionPtr onComplete;  // once, when the model library has loaded; cleared afterwards
    rt::FunctionPtr onProgress;  // kept for the caller; never called
    rt::FunctionPtr onError;     // kept for the caller; never called

    // Starts loading the package; the argument is not used (the package name is fixed).
    void load(const std::string& t_type = "") override;
    // The model clip: the first child of the library's root clip, whatever
    // name is asked, with every clip child stopped at frame 1. Null before
    // the library has loaded.
    std::shared_ptr<rt::MovieClip> getClassByName(const std::string& t_className = "");

    void setCallbacks(rt::FunctionPtr complete, rt::FunctionPtr progress, rt::FunctionPtr error) override {
        onComplete = std::move(complete);
        onProgress = std::move(progress);
        onError = std::move(error);
    }
    rt::Value classByName(const std::string& name) override { return rt::Value(getClassByName(name)); }

    const rt::LoaderPtr& loader() const { return _loader; }
    // The package's URL (relative to the program's files).
    static std::string packageUrl();

private:
    void onZipComplete();
    void onZipFailed(rt::EventPtr event);
    // Loads the unscrambled library.
    // The unscrambled library, handed to the loader (a ByteBuffer or a vector).
    template <class Bytes>
    void loadLibrary(Bytes library);
    void onBytesLoaded();
    void onLibraryFailed(rt::EventPtr event);
    void removeZipListeners(const zip::ZipArchivePtr& reader);
    void report(const std::string& why);

    zip::ZipArchivePtr _zip;
    rt::LoaderPtr _loader;
    bool _reported = false;
};

using JEncryptFilePtr = std::shared_ptr<JEncryptFile>;

}  // namespace marbek
