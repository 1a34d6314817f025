#pragma once
// Base of the three managers: a registry of at most one instance per class and
// a per-frame update list.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/system/IUpdateFrame.h"
#include "framework/system/JAbstractClass.h"
#include "rt/core/Errors.h"

namespace marbek {

class JSuperMVCManager : public JAbstractClass {
    MARBEK_CLASS("com.vornis.marbek.system", JSuperMVCManager)

public:
    // Appends the object unless it is already listed.
    void addframeUpdateList(const std::shared_ptr<IUpdateFrame>& updateClass);
    // Removes the object if it is listed; otherwise nothing.
    void removeframeUpdateList(const IUpdateFrame* updateClass);
    void removeframeUpdateList(const std::shared_ptr<IUpdateFrame>& updateClass) {
        removeframeUpdateList(updateClass.get());
    }
    bool isInFrameUpdateList(const IUpdateFrame* updateClass) const;
    size_t frameUpdateListLength() const { return _frameUpdateList.size(); }

    // Calls updateFrame() on the listed objects from the last joined to the
    // first. Before every call the index is checked against the list's current
    // length, so an object may leave the list (or make others leave) inside its
    // own updateFrame(); objects added during the pass are called next frame.
    void frameUpdate();

protected:
    // True when the registry holds an object under the key t_name.
    bool checkClassToList(const std::string& t_name) const;

    template <class T>
    std::shared_ptr<T> getObjectByClass() const {
        auto it = _classList.find(classText<T>());
        if (it == _classList.end()) return nullptr;
        return std::dynamic_pointer_cast<T>(it->second);
    }

    // Makes the one instance of T and registers it under its text form. A second
    // instance is refused: the singleton rule is broken in code, not by data.
    template <class T>
    std::shared_ptr<T> createObjectNyClass() {
        const std::string key = classText<T>();
        if (checkClassToList(key)) throw rt::Error("已存在该实例:" + key + "不能再次被实例化");
        auto obj = std::make_shared<T>();
        _classList[key] = obj;
        return obj;
    }

private:
    std::vector<std::shared_ptr<IUpdateFrame>> _frameUpdateList;
    std::map<std::string, std::shared_ptr<JAbstractClass>> _classList;
};

}  // namespace marbek
