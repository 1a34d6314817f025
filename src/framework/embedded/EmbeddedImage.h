#pragma once
// A picture the program carries itself rather than finding it in an art
// library: the launch picture, the splash logos and the close button of the
// campaign pictures.
// Each lies in the asset folder beside the program; it is read and decoded
// once, on the first instance, and every instance shows those pixels.
#include <map>
#include <memory>
#include <string>

#include "rt/display/Bitmap.h"

namespace marbek {

class EmbeddedImage : public rt::Bitmap {
public:
    // A picture that cannot be read leaves the bitmap empty and says which
    // file on standard error (once per file).
    explicit EmbeddedImage(const std::string& fileName);

    // The decoded picture of a file of the asset folder; null when unreadable.
    static rt::BitmapDataPtr pixelsOf(const std::string& fileName);
    // Forgets the decoded pictures (a fresh asset folder; tests).
    static void clearCache();

private:
    static std::map<std::string, rt::BitmapDataPtr>& cache();
};

}  // namespace marbek
