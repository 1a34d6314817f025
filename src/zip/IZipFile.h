#pragma once
// What the game needs of one archive entry: its name and its data.
#include <string>

#include "rt/files/ByteArray.h"

namespace zip {

class IZipFile {
public:
    virtual ~IZipFile() = default;
    virtual std::string filename() const = 0;
    // The uncompressed data.
    virtual rt::ByteArrayPtr content() = 0;
    virtual std::string getContentAsString(bool recompress = true, const std::string& charset = "utf-8") = 0;
};

using IZipFilePtr = std::shared_ptr<IZipFile>;

}  // namespace zip
