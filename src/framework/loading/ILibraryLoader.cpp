/*
 * Picks a loader by exact name match: the model library gets JEncryptFile, and any other name gets
 * a File.
 */
#include "framework/loading/ILibraryLoader.h"

#include "framework/loading/File.h"
#include "framework/loading/JEncryptFile.h"
#include "framework/loading/ModelPackage.h"

namespace marbek {

ILibraryLoaderPtr makeLibraryLoader(const std::string& libraryName) {
    if (libraryName == MODEL_LIBRARY_NAME) return JEncryptFile::make();
    return File::make();
}

}  // namespace marbek
