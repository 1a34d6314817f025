#pragma once
// Every resource of the game arrives through this controller (reached as
// _crtl->LoadControl()): it fetches the XML data files as text into the text
// store (JEmbedClassPbjData), loads the art libraries and finds symbol classes
// in them.
#include <memory>
#include <string>

#include "framework/JAbsControl.h"
#include "rt/core/Function.h"

namespace marbek {

class JLoadControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JLoadControl)

public:
    static constexpr const char* DATA_FOLDER = "assets/xml/";

    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
              const std::shared_ptr<JControlManager>& t_ctrl) override;

    // Fetches the data file xmlName (a type name in lower case) from t_url (a
    // base URL ending in "/"; empty means the local data folder), stores its
    // text under "OBJ_" + the type and then calls t_complete with no argument.
    // A file that cannot be fetched calls nothing and is reported on standard
    // error with its path. t_processes is accepted for the callers' sake and
    // never called.
    void loadXML(const std::string& xmlName, const rt::FunctionPtr& t_complete = nullptr,
                 const rt::FunctionPtr& t_processes = nullptr, const std::string& t_url = "");

    // The URL loadXML requests: the folder, the name, ".xml?" and a fresh random
    // number, so that no cache answers for the file.
    static std::string dataFileURL(const std::string& xmlName, const std::string& t_url);
};

}  // namespace marbek
