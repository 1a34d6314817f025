#pragma once
// What the loader control needs of a library loader, whichever kind it is:
// File for an ordinary art library, JEncryptFile for the model library that
// travels in its scrambled package. Callers keep the loader for the run, so
// the library's classes stay reachable.
#include <memory>
#include <string>

#include "rt/core/Function.h"
#include "rt/core/Value.h"

namespace marbek {

class ILibraryLoader {
public:
    virtual ~ILibraryLoader() = default;
    // Called with no argument when the library is ready / after the last
    // failed attempt; progress as the loader's own onProgress.
    virtual void setCallbacks(rt::FunctionPtr onComplete, rt::FunctionPtr onProgress, rt::FunctionPtr onError) = 0;
    virtual void load(const std::string& name) = 0;
    // Untyped lookup: a symbol's class (File; an error when missing) or the
    // model clip (JEncryptFile, whatever name is asked).
    virtual rt::Value classByName(const std::string& name) = 0;
    // After onError: whether the file was read and refused as damaged, and so
    // not tried again, rather than missing after its retries.
    virtual bool refusedAsDamaged() const { return false; }
};

using ILibraryLoaderPtr = std::shared_ptr<ILibraryLoader>;

// A loader for the library file `libraryName`: JEncryptFile for
// MODEL_LIBRARY_NAME ("2_Model.swf"), else a File.
ILibraryLoaderPtr makeLibraryLoader(const std::string& libraryName);

}  // namespace marbek
