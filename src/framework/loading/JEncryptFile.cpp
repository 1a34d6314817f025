#include "framework/loading/JEncryptFile.h"

#include "framework/loading/ModelPackage.h"
#include "rt/core/Trace.h"
#include "rt/library/ApplicationDomain.h"
#include "rt/library/LoaderContext.h"
#include "rt/net/URLRequest.h"
#include "rt/system/ErrorEvent.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/SecurityErrorEvent.h"
#include "zip/ZipErrorEvent.h"

namespace marbek {

namespace {
const char* const kFailureEvents[] = {rt::IOErrorEvent::IO_ERROR, rt::SecurityErrorEvent::SECURITY_ERROR,
                                      zip::ZipErrorEvent::PARSE_ERROR};
}

std::string JEncryptFile::packageUrl() { return MODEL_PACKAGE_NAME; }

void JEncryptFile::load(const std::string&) {
    auto self = std::static_pointer_cast<JEncryptFile>(shared_from_this());
    _zip = zip::ZipArchive::make("utf-8");
    _zip->addEventListener(rt::Event::COMPLETE, rt::method(self, &JEncryptFile::onZipComplete));
    for (const char* type : kFailureEvents) _zip->addEventListener(type, rt::method(self, &JEncryptFile::onZipFailed));
    _zip->load(rt::URLRequest::make(packageUrl()));
}

void JEncryptFile::removeZipListeners(const zip::ZipArchivePtr& reader) {
    auto self = std::static_pointer_cast<JEncryptFile>(shared_from_this());
    reader->removeEventListener(rt::Event::COMPLETE, rt::method(self, &JEncryptFile::onZipComplete));
    for (const char* type : kFailureEvents)
        reader->removeEventListener(type, rt::method(self, &JEncryptFile::onZipFailed));
}

void JEncryptFile::report(const std::string& why) {
    if (_reported) return;
    _reported = true;
    rt::logError("Model package " + packageUrl() + ": " + why + "; the model library is not loaded.");
}

void JEncryptFile::onZipFailed(rt::EventPtr event) {
    // The load chain waiting for onComplete stops here: say why, once.
    std::string why = "cannot be read";
    if (auto e = std::dynamic_pointer_cast<zip::ZipErrorEvent>(event)) why = "damaged archive (" + e->text + ")";
    else if (auto e = std::dynamic_pointer_cast<rt::ErrorEvent>(event)) why = "cannot be read (" + e->text + ")";
    if (auto reader = std::move(_zip)) {
        removeZipListeners(reader);
        reader->close();
    }
    report(why);
}

void JEncryptFile::onZipComplete() {
    // Either the archive's end was reached, or the download ended first (a
    // cut-off package): then only an entry completed by then counts.
    auto reader = std::move(_zip);
    if (!reader) return;
    removeZipListeners(reader);
    reader->close();
    auto entry = reader->getFileAt(0);
    if (!entry) {
        report("no complete entry (missing or cut off)");
        return;
    }
    // Stored (as shipped): unscrambled from where the bytes lie in the
    // package (its file, mapped) straight into the library's buffer, which
    // the library keeps for the whole run (its pictures lie in it). Its
    // megabytes come in large pages: a fault each 2 MiB, not each 4 KiB.
    if (const rt::SharedBytes stored = entry->storedData(); !stored.empty()) {
        rt::HugePageBuffer library(stored.size());
        unscrambleModelBytes({stored.data(), stored.size()}, library.data());
        if (!stored.intact()) {
            report("damaged first entry (" + stored.buffer()->cutShortText() + ")");
            return;
        }
        loadLibrary(std::move(library));
        return;
    }
    rt::ByteBuffer library;
    try {
        // The entry's own bytes, handed over: inflated, or stored in a buffer of their own.
        library = entry->takeContent();
    } catch (const std::exception& e) {
        report(std::string("damaged first entry (") + e.what() + ")");
        return;
    }
    unscrambleModelBytes(library, library.data());
    loadLibrary(std::move(library));
}

template <class Bytes>
void JEncryptFile::loadLibrary(Bytes library) {
    auto self = std::static_pointer_cast<JEncryptFile>(shared_from_this());
    _loader = rt::Loader::make();
    _loader->contentLoaderInfo()->addEventListener(rt::Event::COMPLETE, rt::method(self, &JEncryptFile::onBytesLoaded));
    _loader->contentLoaderInfo()->addEventListener(rt::IOErrorEvent::IO_ERROR,
                                                   rt::method(self, &JEncryptFile::onLibraryFailed));
    auto context = rt::LoaderContext::make(false, rt::ApplicationDomain::currentDomain());
    context->allowCodeImport = true;
    _loader->loadOwnedBytes(std::move(library), context);  // the fresh bytes are the loader's alone
}

void JEncryptFile::onBytesLoaded() {
    if (onComplete) onComplete->call();
    onComplete = nullptr;
    onProgress = nullptr;
    onError = nullptr;
}

void JEncryptFile::onLibraryFailed(rt::EventPtr event) {
    std::string why = "the unscrambled library does not load";
    if (auto e = std::dynamic_pointer_cast<rt::ErrorEvent>(event)) why += " (" + e->text + ")";
    report(why);
}

std::shared_ptr<rt::MovieClip> JEncryptFile::getClassByName(const std::string&) {
    if (!_loader || _loader->numChildren() == 0) return nullptr;
    auto root = std::dynamic_pointer_cast<rt::MovieClip>(_loader->getChildAt(0));
    if (!root || root->numChildren() == 0) return nullptr;
    auto model = std::dynamic_pointer_cast<rt::MovieClip>(root->getChildAt(0));
    if (!model) return nullptr;
    for (int i = 0; i < model->numChildren(); ++i)
        if (auto clip = std::dynamic_pointer_cast<rt::MovieClip>(model->getChildAt(i))) clip->gotoAndStop(1);
    return model;
}

}  // namespace marbek
