#include "framework/system/JLoadControl.h"

#include "framework/data/JEmbedClassPbjData.h"
#include "framework/data/XMLAsset.h"
#include "framework/utils/HTTP.h"
#include <any>
#include <filesystem>
#include <system_error>
#include "rt/core/Errors.h"
#include "rt/core/Trace.h"
#include "rt/system/BackgroundWork.h"
#include "rt/net/Fetch.h"
#include "rt/system/Loop.h"
#include "rt/system/Math.h"

namespace marbek {

namespace {

// Where a data file's URL points, for a person: its path when it is local,
// else the URL without its query.
std::string placeOf(const std::string& url) {
    std::string where = url.substr(0, url.find('?'));
    std::string path;
    if (rt::net::classifyUrl(where, &path) == rt::net::UrlKind::Local && !path.empty()) where = path;
    return where;
}

// What the game does without the file.
std::string consequence(const DataFileStep& step) {
    return step.optional ? std::string("the game goes on without its ") + step.what
                         : std::string("the game stays at its logo");
}

std::string tooLarge(const DataFileStep& step, uintmax_t size) {
    return "is too large: " + std::to_string(size) + " bytes, more than the " + std::to_string(step.maxBytes) +
           " a " + step.what + " file may have";
}

}  // namespace

void JLoadControl::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                        const std::shared_ptr<JControlManager>& t_ctrl) {
    JAbsControl::init(t_data, t_view, t_ctrl);
    _loadList.clear();
}

void JLoadControl::load(const std::string& t_type, const rt::FunctionPtr& t_complete,
                        const rt::FunctionPtr& t_processes) {
    auto loader = makeLibraryLoader(t_type);
    std::weak_ptr<JLoadControl> weak = std::static_pointer_cast<JLoadControl>(shared_from_this());
    std::weak_ptr<ILibraryLoader> weakLoader = loader;
    auto failed = rt::fn([weak, weakLoader, t_type] {
        if (auto self = weak.lock()) self->onError();
        const auto failedLoader = weakLoader.lock();
        rt::logError("Could not load the art library " + t_type +
                     (failedLoader && failedLoader->refusedAsDamaged() ? ": the file is damaged (not tried again)"
                                                                      : " after its retries"));
    });
    loader->setCallbacks(t_complete, t_processes, failed);
    loader->load(t_type);
    _loadList[t_type] = loader;
}

rt::Value JLoadControl::getClassByName(const std::string& t_type, const std::string& t_className) {
    auto it = _loadList.find(t_type);
    if (it == _loadList.end())
        throw rt::Error(t_className + " not found: the library " + t_type + " was never loaded", 0);
    return it->second->classByName(t_className);
}

void JLoadControl::onError() { myTrace("加载异常"); }

std::string JLoadControl::dataFileURL(const std::string& xmlName, const std::string& t_url) {
    return (t_url.empty() ? std::string(DATA_FOLDER) : t_url) + xmlName + ".xml?" + rt::numberToString(rt::Math::random());
}

void JLoadControl::fetchDataFile(const std::string& name, const std::string& url,
                                 std::function<void(std::string)> onText, const std::string& after,
                                 std::function<void()> onMissing) {
    auto request = HTTP::make("text", "get");
    request->onComplete = rt::fn([onText = std::move(onText)](const rt::Value& data) {
        onText(data.isNullish() ? std::string() : data.toString());
    });
    std::weak_ptr<JLoadControl> weak = std::static_pointer_cast<JLoadControl>(shared_from_this());
    request->onError = rt::fn([weak, name, where = placeOf(url), after, onMissing = std::move(onMissing)] {
        if (auto self = weak.lock()) self->myTrace("加载xml异常:" + name + ".xml");
        // Say which file and where it was looked for, so that a missing file is found.
        rt::logError("Could not load the data file " + name + ".xml from " + where + after);
        if (onMissing) onMissing();
    });
    request->load(url);
}

void JLoadControl::loadXML(const std::string& xmlName, const rt::FunctionPtr& t_complete,
                           const rt::FunctionPtr& t_processes, const std::string& t_url) {
    const std::string key = JEmbedClassPbjData::keyOf(xmlName);
    const std::string url = dataFileURL(xmlName, t_url);
    // A remote list may be as long as the answer limit allows: it is parsed
    // on the background worker, and the text is stored with its tree (or
    // what is wrong with it) only when that is done, so no frame waits for
    // the parse. The caller's table then reads the tree instead of the text.
    // A table with a reader of its own is read there too: the frame gets the
    // finished table, and the tree is freed on the worker.
    auto parse = [key, t_complete, job = placeOf(url) + " (parsing)"](std::string answer) {
        auto text = std::make_shared<std::string>(std::move(answer));
        rt::background::run(job, [key, t_complete, text]() -> rt::background::Answer {
            std::shared_ptr<rt::XML> tree;
            std::exception_ptr error;
            std::any table;
            try {
                tree = XMLAsset::fromText(*text);
                table = JEmbedClassPbjData::readAhead(key, tree);
                if (table.has_value()) tree.reset();
            } catch (...) {
                tree.reset();
                error = std::current_exception();
            }
            return [key, t_complete, text, tree, error, table = std::move(table)]() mutable {
                JEmbedClassPbjData::storeParsed(key, std::move(*text), std::move(tree), error, std::move(table));
                if (t_complete) t_complete->call();
            };
        });
    };
    fetchDataFile(xmlName, url, std::move(parse), "", nullptr);
}

void JLoadControl::reportDataFile(const DataFileStep& step, const std::string& problem) {
    std::string cause = problem;
    while (!cause.empty() && (cause.back() == '.' || cause.back() == ' ')) cause.pop_back();
    rt::logError(std::string("The ") + step.what + " file " + rt::asciiLower(step.type) + ".xml " + cause + "; " +
                 consequence(step));
}

void JLoadControl::loadDataFile(const DataFileStep& step, const rt::FunctionPtr& t_next) {
    const std::string name = rt::asciiLower(step.type);
    const std::string url = dataFileURL(name, "");
    const std::string where = placeOf(url);
    // After a refusal the chain goes on only past an optional file, and, as
    // after an answer, never inside the call that started the step.
    auto refused = [step, t_next](const std::string& problem) {
        reportDataFile(step, problem);
        if (step.optional && t_next) rt::Loop::instance().post([t_next] { t_next->call(); });
    };
    // A local file far larger than its kind is refused before it is read:
    // reading and parsing it could take minutes and all the memory there is.
    std::error_code ec;
    if (const uintmax_t size = std::filesystem::file_size(where, ec); !ec && size > step.maxBytes) {
        refused(tooLarge(step, size));
        return;
    }
    auto use = [step, t_next, refused](std::string text) {
        if (text.size() > step.maxBytes) return refused(tooLarge(step, text.size()));
        JEmbedClassPbjData::store(JEmbedClassPbjData::keyOf(step.type), std::move(text));
        try {
            if (step.build) step.build();
        } catch (const std::exception& e) {
            return refused("cannot be used: " + XMLAsset::causeOf(e.what()));
        }
        if (t_next) t_next->call();
    };
    auto missing = [step, t_next] {
        if (step.optional && t_next) t_next->call();
    };
    fetchDataFile(name, url, std::move(use), "; " + consequence(step), std::move(missing));
}

}  // namespace marbek
