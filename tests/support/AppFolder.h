#pragma once
// A fresh temporary folder that is the program's application folder for the
// duration of a test: relative URLs and library names resolve inside it. The
// loop is reset on the way in and out, so each test starts at frame 0, and the
// reset on the way out forgets the folder.
#include "rt/files/File.h"
#include "rt/system/Loop.h"
#include "support/TempDir.h"

namespace marbek::testing {

class AppFolder : public TempDir {
public:
    AppFolder() : TempDir("marbek-app") {
        rt::Loop::instance().resetForTests();
        rt::File::setApplicationDirectory(path());
    }
    ~AppFolder() { rt::Loop::instance().resetForTests(); }
};

}  // namespace marbek::testing
