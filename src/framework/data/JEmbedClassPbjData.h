#pragma once
// The store of the data files' texts, one per type, kept under "OBJ_" + the
// type. The data tables parse their text from here on first use.
#include <any>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "rt/files/Xml.h"

namespace marbek {

class JEmbedClassPbjData {
public:
    JEmbedClassPbjData() = delete;  // a static store

    static constexpr const char* TYPE_GAMECONFIG = "GAMECONFIG";
    static constexpr const char* TYPE_LANGUAGE = "LANGUAGE";
    static constexpr const char* TYPE_INITCLOTHING = "INITCLOTHING";
    static constexpr const char* TYPE_CLOTHING = "CLOTHING";
    static constexpr const char* TYPE_TASK = "TASK";
    static constexpr const char* TYPE_ACHIEVEMENT = "ACHIEVEMENT";
    static constexpr const char* TYPE_CAMPAIGN = "CAMPAIGN";
    static constexpr const char* TYPE_MOREGAME = "MOREGAME";

    // The key of a type's text: "OBJ_" + the type in upper case.
    static std::string keyOf(const std::string& type);
    // Replaces the text stored under key.
    static void store(const std::string& key, std::string text);
    // Replaces the text stored under key together with what parsing it gave
    // elsewhere: its tree, or the parse error as thrown, so that the first
    // getEmbedData of its type takes that instead of parsing the text again
    // on the loop's thread (later calls parse the text as usual); or, in
    // place of the tree, the table its type's reader made of it (takeTable).
    static void storeParsed(const std::string& key, std::string text, std::shared_ptr<rt::XML> tree,
                            std::exception_ptr error, std::any table = {});

    // How a data table reads its whole parsed text into what it keeps (its
    // records keyed as it needs). A table whose text may be long and arrive
    // while the game plays registers one, so that the reading is done where
    // the text is parsed, off the loop's thread, and the frame only takes the
    // result over. A reader touches nothing but the tree it is given.
    using Reader = std::function<std::any(const std::shared_ptr<rt::XML>&)>;
    static void readAheadWith(const std::string& type, Reader reader);
    // What the reader registered for key's type makes of tree; empty when
    // none is registered. Callable from any thread; throws what the reader throws.
    static std::any readAhead(const std::string& key, const std::shared_ptr<rt::XML>& tree);
    // The table read ahead with the stored text of t_type (upper case),
    // handed out once; empty when there is none.
    static std::any takeTable(const std::string& t_type);
    // The text under key; nothing when it was never stored.
    static std::optional<std::string> stored(const std::string& key);
    // The stored text of t_type (upper case) parsed into a new tree; the
    // parse error of XMLAsset when it is missing or not XML. A parse stored
    // with the text is handed out (once) instead.
    static std::shared_ptr<rt::XML> getEmbedData(const std::string& t_type);
    // Forgets every text (a fresh start of the system; tests).
    static void clear();

private:
    struct Parsed {
        std::shared_ptr<rt::XML> tree;
        std::exception_ptr error;
    };
    static std::map<std::string, std::string>& texts();
    static std::map<std::string, Parsed>& parsed();
    static std::map<std::string, std::any>& tables();
};

}  // namespace marbek
