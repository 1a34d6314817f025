#pragma once
// Every resource of the game arrives through this controller (reached as
// _crtl->LoadControl()): it fetches the XML data files as text into the text
// store (JEmbedClassPbjData), loads the art libraries and finds symbol classes
// in them.
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "framework/system/JAbsControl.h"
#include "framework/loading/ILibraryLoader.h"
#include "rt/core/Function.h"

namespace marbek {

// A data file of start-up's load chains, and what the game does without it.
struct DataFileStep {
    const char* type = "";   // its JEmbedClassPbjData type ("TASK"); the file is the type in lower case + ".xml"
    const char* what = "";   // what it holds, for the log ("tasks")
    size_t maxBytes = 0;     // a larger file is refused, unread when it is local
    // Turns the stored text into its table; throws what is wrong with it.
    // Empty when the chain's owner builds the table later itself.
    std::function<void()> build;
    // The game can go on without it (its table then stays empty); otherwise
    // the chain stops there and the logo stays, as for a missing library.
    bool optional = false;
};

class JLoadControl : public JAbsControl {
    MARBEK_CLASS("com.vornis.marbek.ctrl", JLoadControl)

public:
    static constexpr const char* DATA_FOLDER = "assets/xml/";

    void init(const std::shared_ptr<JDataManager>& t_data, const std::shared_ptr<JViewManager>& t_view,
              const std::shared_ptr<JControlManager>& t_ctrl) override;

    // Fetches the data file xmlName (a type name in lower case) from t_url (a
    // base URL ending in "/"; empty means the local data folder), parses it
    // on the background worker, stores its text with that parse under "OBJ_"
    // + the type and then calls t_complete with no argument (a task of the
    // loop after the parse, never inside the answer's frame task itself).
    // A file that cannot be fetched calls nothing and is reported on standard
    // error with its path. t_processes is accepted for the callers' sake and
    // never called.
    void loadXML(const std::string& xmlName, const rt::FunctionPtr& t_complete = nullptr,
                 const rt::FunctionPtr& t_processes = nullptr, const std::string& t_url = "");

    // One link of a load chain: fetches the local data file of step.type,
    // refuses it when it is larger than step.maxBytes, stores its text and
    // builds its table, all before t_next is called (never within this
    // call). A file that is missing, too large or fails its build gets one
    // line on standard error naming the file, the cause with its position,
    // and what the game does; then t_next is called only for an optional step.
    void loadDataFile(const DataFileStep& step, const rt::FunctionPtr& t_next);

    // The one line for a data file that cannot be used: "The <what> file
    // <name>.xml <problem>; <what the game does>".
    static void reportDataFile(const DataFileStep& step, const std::string& problem);

    // Loads the art library t_type ("1_UI.swf", ...; "2_Model.swf" comes from
    // its scrambled package): t_complete is called with no argument when it is
    // ready, t_processes with the loader's progress. A library that still
    // cannot be loaded after the loader's retries, or that is damaged (then
    // without a retry), calls nothing and is reported on standard error. A
    // later load of the same name replaces the loader kept for it.
    void load(const std::string& t_type, const rt::FunctionPtr& t_complete = nullptr,
              const rt::FunctionPtr& t_processes = nullptr);
    // What the loader kept for t_type answers for t_className: the symbol's
    // class of an ordinary library (an error naming the symbol when it is
    // missing), the model clip for the model library. Only for a library whose
    // completion has fired; any other t_type is an error naming it.
    rt::Value getClassByName(const std::string& t_type, const std::string& t_className);

    // The URL loadXML requests: the folder, the name, ".xml?" and a fresh random
    // number, so that no cache answers for the file.
    static std::string dataFileURL(const std::string& xmlName, const std::string& t_url);

private:
    void onError();
    // Fetches the data file `name`.xml from url as text for onText. A file
    // that cannot be fetched gets one line naming it and where it was looked
    // for, ended by `after` (what the game does; may be empty); then
    // onMissing runs, when given.
    void fetchDataFile(const std::string& name, const std::string& url, std::function<void(std::string)> onText,
                       const std::string& after, std::function<void()> onMissing);

    // Every loader for the run, by library name, so that its classes stay reachable.
    std::map<std::string, ILibraryLoaderPtr> _loadList;
};

}  // namespace marbek
