// The art libraries lie once in the build: the program finds each beside
// itself (the folder that holds the asset folder), and that name leads to the
// very file the tests read from the asset folder, not to a copy that could
// fall out of step with it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string_view>

#include "ArtFiles.h"
#include "art/Catalogue.h"

namespace fs = std::filesystem;
using namespace marbek::art;

TEST(LibraryPlaces, TheProgramFolderLeadsToTheAssetFoldersFiles) {
    const fs::path assets = fs::absolute(marbek::testing::assetDir()).lexically_normal();
    const fs::path program = assets.parent_path();
    for (std::string_view lib : {kLibUI0, kLibUI, kModelPackage, kLibIcon, kLibSound, kLibBg}) {
        SCOPED_TRACE(std::string(lib));
        const fs::path beside = program / lib, drawn = assets / lib;
        ASSERT_TRUE(fs::exists(beside)) << "the program would not find it";
        ASSERT_TRUE(fs::exists(drawn));
        EXPECT_TRUE(fs::equivalent(beside, drawn)) << "a second copy";
    }
}
