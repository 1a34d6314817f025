#include "framework/loading/File.h"

#include <cmath>
#include <limits>
#include <utility>

#include "rt/core/Errors.h"
#include "rt/net/Fetch.h"
#include "rt/library/LoaderContext.h"
#include "rt/net/URLRequest.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/ResetStatic.h"
#include "rt/system/Math.h"
#include "rt/system/SecurityErrorEvent.h"
#include "rt/system/TimerEvent.h"

namespace marbek {

std::function<std::string(const std::string&)> File::onVersion;
std::unordered_set<std::shared_ptr<File>> File::_temp;
int File::_id = 0;
std::map<int, bool> File::_processes;

namespace {
constexpr double kRetryDelayMs = 100;
// The error id of a file that was read but whose content was refused.
constexpr int kRefusedContent = 2124;
}

File::File() : _loader(rt::Loader::make()), _speed(std::numeric_limits<double>::quiet_NaN()) {}

File::~File() {
    if (_timer) _timer->stop();
}

std::shared_ptr<File> File::make() {
    // A fresh start of the system forgets the files and lists of the run before.
    static const rt::ResetStatic resetsFiles{&File::resetClassState};
    auto f = std::make_shared<File>();
    f->addTemp();
    return f;
}

void File::resetClassState() {
    // Abandoned loads: stop their timers and transfers too.
    for (const auto& f : _temp) {
        if (f->_timer) f->_timer->stop();
        f->_loader->close();
    }
    _temp.clear();
    _processes.clear();
    _id = 0;
}

size_t File::loadingCount() { return _temp.size(); }

void File::addTemp() { _temp.insert(std::static_pointer_cast<File>(shared_from_this())); }

void File::removeTemp() {
    // The set may hold the last reference: keep this object alive to the end of the call.
    auto self = std::static_pointer_cast<File>(shared_from_this());
    _temp.erase(self);
}

// ---------------------------------------------------------------- loading

void File::load(const std::string& s_url) {
    _uri = s_url;
    std::string suffix;
    if (onVersion) {
        const std::string v = onVersion(s_url);
        if (!v.empty()) suffix = "?v=" + v;
    }
    if (_urlRnd != 0) suffix += (suffix.empty() ? "?r=" : "&") + std::to_string(_urlRnd);
    auto context = rt::LoaderContext::make(true, rt::ApplicationDomain::currentDomain());
    addEvent();
    _loader->load(rt::URLRequest(_uri + suffix), context);
}

void File::addEvent() {
    // Bound methods keep one identity per object, so subscribing again on a
    // retry adds nothing.
    auto self = std::static_pointer_cast<File>(shared_from_this());
    const auto& info = _loader->contentLoaderInfo();
    info->addEventListener(rt::Event::COMPLETE, rt::method(self, &File::complete));
    info->addEventListener(rt::ProgressEvent::PROGRESS, rt::method(self, &File::progress));
    info->addEventListener(rt::IOErrorEvent::IO_ERROR, rt::method(self, &File::ioErrorHandler));
    info->addEventListener(rt::SecurityErrorEvent::SECURITY_ERROR, rt::method(self, &File::securityErrorHandler));
}

void File::removeEvent() {
    auto self = std::static_pointer_cast<File>(shared_from_this());
    const auto& info = _loader->contentLoaderInfo();
    info->removeEventListener(rt::Event::COMPLETE, rt::method(self, &File::complete));
    info->removeEventListener(rt::ProgressEvent::PROGRESS, rt::method(self, &File::progress));
    info->removeEventListener(rt::IOErrorEvent::IO_ERROR, rt::method(self, &File::ioErrorHandler));
    info->removeEventListener(rt::SecurityErrorEvent::SECURITY_ERROR, rt::method(self, &File::securityErrorHandler));
}

void File::complete() {
    auto self = std::static_pointer_cast<File>(shared_from_this());
    _applicationDomain = _loader->contentLoaderInfo()->applicationDomain;
    if (onComplete) onComplete->call();
    removeEvent();
    removeTemp();
}

void File::progress(std::shared_ptr<rt::ProgressEvent> event) {
    if (!onProgress || !event) return;
    const double total = event->bytesTotal;
    const double loaded = event->bytesLoaded;
    if (onProgress->length() == 3) {
        const double delta = loaded - double(_lastBytes);
        if (delta > 0) {
            _lastBytes = static_cast<uint32_t>(loaded);
            // Whole kilobytes plus one truncated decimal, for the bytes this
            // event brought.
            const double d = std::trunc(delta);
            _speed = std::trunc(d / 1024) + std::floor(std::fmod(d, 1024) / 1024 * 10) / 10;
        }
        onProgress->call({total, loaded, rt::numberToString(_speed) + "kb/s"});
    } else {
        onProgress->call({total, loaded});
    }
}

void File::ioErrorHandler(std::shared_ptr<rt::IOErrorEvent> event) {
    // A local file whose bytes were read and refused (a damaged library, a
    // picture that does not decode) would be read the same way again.
    _damaged = event && event->errorID() == kRefusedContent &&
               rt::net::classifyUrl(_uri) == rt::net::UrlKind::Local;
    if (_damaged) _reloadCount = 0;
    delayToLoad();
}
void File::securityErrorHandler() { delayToLoad(); }

void File::delayToLoad() {
    auto self = std::static_pointer_cast<File>(shared_from_this());
    _loader->unload();
    if (_reloadCount > 0) {
        --_reloadCount;
        _timer = rt::Timer::make(kRetryDelayMs, 1);
        _timer->addEventListener(rt::TimerEvent::TIMER_COMPLETE, rt::method(self, &File::startLoad));
        _timer->start();
        return;
    }
    stopLoad();
    removeEvent();
    removeTemp();
    if (onError) onError->call();
}

void File::startLoad() {
    stopLoad();
    ++_urlRnd;
    if (_urlRnd == 3) _urlRnd = static_cast<int>(rt::Math::random() * 100);
    load(_uri);
}

void File::stopLoad() {
    if (!_timer) return;
    _timer->stop();
    _timer->removeEventListener(rt::TimerEvent::TIMER_COMPLETE,
                                rt::method(std::static_pointer_cast<File>(shared_from_this()), &File::startLoad));
}

// ---------------------------------------------------------------- lookups

rt::ClassPtr File::getClassByName(const std::string& name) const {
    try {
        if (!_applicationDomain) throw rt::ReferenceError("the file has not loaded (yet)");
        return _applicationDomain->getDefinition(name);
    } catch (const std::exception& e) {
        throw rt::ReferenceError(name + " not found in " + _uri + "\n" + e.what());
    }
}

rt::ClassPtr File::getUIClassByName(const std::string& name) const {
    try {
        return getClassByName(name);
    } catch (const std::exception&) {
        return nullptr;
    }
}

rt::Value File::getClassObject(const std::string& name) const { return getClassByName(name)->construct(); }

rt::ByteArrayPtr File::bytes() const { return _loader->contentLoaderInfo()->bytes(); }

std::shared_ptr<rt::Bitmap> File::bitmap() const { return std::dynamic_pointer_cast<rt::Bitmap>(_loader->content()); }

// ---------------------------------------------------------------- lists

int File::loadList(const std::vector<std::string>& t_urllist, rt::FunctionPtr t_oncomplete,
                   rt::FunctionPtr t_onprogress, rt::FunctionPtr t_onecompleted, rt::FunctionPtr t_error) {
    auto urls = rt::Array::make();
    for (const auto& u : t_urllist) urls->push(u);
    return loadList(urls, std::move(t_oncomplete), std::move(t_onprogress), std::move(t_onecompleted),
                    std::move(t_error));
}

int File::loadList(const std::shared_ptr<rt::Array>& t_urllist, rt::FunctionPtr t_oncomplete,
                   rt::FunctionPtr t_onprogress, rt::FunctionPtr t_onecompleted, rt::FunctionPtr t_error) {
    ++_id;
    _processes[_id] = true;
    loadOne(t_urllist, 0, rt::Array::make(), std::move(t_oncomplete), std::move(t_onprogress),
            std::move(t_onecompleted), std::move(t_error), _id);
    return _id;
}

int File::listPercent(double bytesLoaded, double bytesTotal) {
    // x / 0 is infinite or NaN, both of which convert to 0.
    return std::min(100, rt::toInt32(std::floor(bytesLoaded / bytesTotal * 100)));
}

void File::stopLoadList(int id) {
    auto it = _processes.find(id);
    if (id != 0 && it != _processes.end() && it->second) it->second = false;
}

void File::loadOne(std::shared_ptr<rt::Array> s_urllist, int s_index, std::shared_ptr<rt::Array> s_temp,
                   rt::FunctionPtr s_oncomplete, rt::FunctionPtr s_onprogress, rt::FunctionPtr s_onecompleted,
                   rt::FunctionPtr s_error, int s_id) {
    const int count = static_cast<int>(s_urllist->length());
    auto file = File::make();
    s_temp->push(rt::Value(file));

    // The result array holds the list's Files and each File holds its
    // handlers; the handlers reach the array through a box that is emptied
    // when the item ends, so a finished list leaves no cycle that would keep
    // its Files (and what they loaded) for the rest of the run.
    auto held = std::make_shared<std::shared_ptr<rt::Array>>(s_temp);
    file->onComplete = rt::fn([=] {
        const auto temp = std::exchange(*held, nullptr);
        if (!temp) return;
        auto it = _processes.find(s_id);
        if (it == _processes.end() || !it->second) {
            // Stopped: the list ends with the file in flight, silently.
            if (it != _processes.end()) _processes.erase(it);
            return;
        }
        if (s_index + 1 < count) {
            if (s_onecompleted) s_onecompleted->call({s_index});
            loadOne(s_urllist, s_index + 1, temp, s_oncomplete, s_onprogress, s_onecompleted, s_error, s_id);
        } else {
            _processes.erase(it);
            if (s_oncomplete) s_oncomplete->call({rt::Value(temp)});
        }
    });
    file->onProgress = rt::fn([=](double total, double loaded, std::string speed) {
        if (!s_onprogress) return;
        const int percent = listPercent(loaded, total);
        switch (s_onprogress->length()) {
            case 4: s_onprogress->call({count, s_index, percent, speed}); break;
            case 3: s_onprogress->call({s_index, percent, speed}); break;
            default: s_onprogress->call({s_index, percent}); break;
        }
    });
    file->onError = rt::fn([=] {
        held->reset();
        if (s_error) s_error->call({s_index});
    });
    file->load(s_urllist->getIndex(static_cast<size_t>(s_index)).toString());
}

}  // namespace marbek
