#include "framework/system/JLoadControl.h"

#include "framework/utils/HTTP.h"
#include "framework/data/JEmbedClassPbjData.h"
#include "rt/core/Errors.h"
#include "rt/core/Trace.h"
#include "rt/io/Fetch.h"
#include "rt/system/Math.h"

namespace marbek {

void JLoadControl::init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
                        const std::shared_ptr<JControlManager>& t_ctrl) {
    JAbsControl::init(t_data, t_view, t_ctrl);
    _loadList.clear();
}

void JLoadControl::load(const std::string& t_type, const rt::FunctionPtr& t_complete,
                        const rt::FunctionPtr& t_processes) {
    auto loader = makeLibraryLoader(t_type);
    std::weak_ptr<JLoadControl> weak = std::static_pointer_cast<JLoadControl>(shared_from_this());
    auto failed = rt::fn([weak, t_type] {
        if (auto self = weak.lock()) self->onError();
        rt::logError("Could not load the art library " + t_type + " after its retries");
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

void JLoadControl::loadXML(const std::string& xmlName, const rt::FunctionPtr& t_complete,
                           const rt::FunctionPtr& t_processes, const std::string& t_url) {
    auto request = HTTP::make("text", "get");
    const std::string key = JEmbedClassPbjData::keyOf(xmlName);
    request->onComplete = rt::fn([key, t_complete](rt::Value data) {
        JEmbedClassPbjData::store(key, data.isNullish() ? std::string() : data.toString());
        if (t_complete) t_complete->call();
    });
    const std::string url = dataFileURL(xmlName, t_url);
    request->load(url);
    std::weak_ptr<JLoadControl> weak = std::static_pointer_cast<JLoadControl>(shared_from_this());
    request->onError = rt::fn([weak, xmlName, url] {
        if (auto self = weak.lock()) self->myTrace("加载xml异常:" + xmlName + ".xml");
        // Without its data file the game cannot go on past its logo; say which
        // file and where it was looked for, so that a missing file is found.
        std::string where = url.substr(0, url.find('?'));
        std::string path;
        if (rt::net::classifyUrl(where, &path) == rt::net::UrlKind::Local && !path.empty()) where = path;
        rt::logError("Could not load the data file " + xmlName + ".xml from " + where);
    });
}

}  // namespace marbek
