#pragma once
// The more-games links, one per platform. They start as the built-in links
// (ServiceSettings) and are replaced, once per run, by those of the remote
// more-games list; the more-games buttons open the running platform's link.
//
// A remote link replaces a built-in one only when it is an http or https
// link: an empty or odd entry in the list keeps the built-in link rather
// than leaving a button that opens nothing. A list that cannot be read keeps
// all three, with a message on standard error.
#include <memory>
#include <string>

#include "framework/data/KeyedTable.h"
#include "rt/core/Value.h"

namespace marbek {

class JMoreGameDatas {
public:
    JMoreGameDatas() = delete;  // a static table

    // Takes the links from the loaded list (data file type "MOREGAME"): the
    // first record's "android", "ios" and "pc". Later calls change nothing.
    static void initData();
    // Opens the running platform's link: iOS and Android in the same window,
    // the desktop in "_blank". Reads the list first when it has arrived but
    // was not read yet.
    static void moreGame();

    // The link moreGame() would open on a platform code (empty for an unknown one).
    static std::string linkFor(int manufacturer);

    // Back to the built-in links (a fresh start of the system; tests).
    static void clear();

    // The first record's links, as the list gives them.
    struct Links {
        std::string android, ios, pc;
    };

private:
    // The list's first record, read once (null when the list has none).
    static KeyedTable<std::shared_ptr<const Links>> _datas;
    static std::string _URL_ANDROID;
    static std::string _URL_IOS;
    static std::string _URL_PC;
    static bool _builtIn;
    static void useBuiltIn();
};

}  // namespace marbek
