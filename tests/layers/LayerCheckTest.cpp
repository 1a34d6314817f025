// The layer check over the real source tree, and over a small tree that
// breaks each kind of rule once, so the check is known to catch what it claims.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LayerRules.h"
#include "support/TempDir.h"

namespace {

std::vector<std::string> described(const std::vector<marbek::testing::Violation>& found) {
    std::vector<std::string> out;
    for (const auto& v : found) out.push_back(v.describe());
    return out;
}

}  // namespace

TEST(Layers, NoFileOfSrcIncludesAHigherLayer) {
    const auto found = marbek::testing::check(std::string(MARBEK_SOURCE_DIR) + "/src");
    std::string all;
    for (const auto& d : described(found)) all += d + "\n";
    EXPECT_TRUE(found.empty()) << all;
}

TEST(Layers, EachBrokenRuleIsNamedWithFileAndLine) {
    marbek::testing::TempDir src("marbek-layers");
    // Allowed: downward includes, and a neighbour included by its bare name.
    src.write("game/ui/JUI_Shop.cpp", "#include \"framework/JEvent.h\"\n#include \"services/ad/JAdControl.h\"\n");
    src.write("rt/core/Value.cpp", "#include \"Value.h\"\n#include <string>\n");
    src.write("rt/core/Value.h", "#pragma once\n");
    src.write("app/main.cpp", "#include \"native/NativeStandIns.h\"\n#include \"game/JGame.h\"\n");
    // Broken, one a file, on a known line.
    src.write("framework/JControlManager.cpp", "// getters\n#include \"framework/JControlManager.h\"\n#include \"game/JBagControl.h\"\n");
    src.write("framework/loading/File.cpp", "#include \"framework/JConfig.h\"\n");
    src.write("native/Alert.cpp", "\n#include \"bridges/JAlert.h\"\n");
    src.write("bridges/JAlert.cpp", "#include \"native/Alert.h\"\n");
    src.write("services/JAdControl.cpp", "#include \"native/adnet/Net.h\"\n");
    src.write("rt/core/Event.cpp", "#  include \"rt/display/Stage.h\"\n");
    src.write("tween/Tween.cpp", "#include \"framework/JConfig.h\"\n");
    src.write("art/Catalogue.cpp", "#include \"rt/core/Value.h\"\n");
    // An include beside its file counts as the layer it lands in.
    src.write("framework/loading/Up.cpp", "#include \"../JConfig.h\"\n");
    src.write("framework/JConfig.h", "#pragma once\n");

    EXPECT_EQ(described(marbek::testing::check(src.path())),
              (std::vector<std::string>{
                  "art/Catalogue.cpp:1: #include \"rt/core/Value.h\": art may not include rt/core",
                  "bridges/JAlert.cpp:1: #include \"native/Alert.h\": bridges may not include native",
                  "framework/JControlManager.cpp:3: #include \"game/JBagControl.h\": framework may not include game",
                  "framework/loading/File.cpp:1: #include \"framework/JConfig.h\": framework/loading may not include framework",
                  "framework/loading/Up.cpp:1: #include \"../JConfig.h\": framework/loading may not include framework",
                  "native/Alert.cpp:2: #include \"bridges/JAlert.h\": native may not include bridges",
                  "rt/core/Event.cpp:1: #include \"rt/display/Stage.h\": rt/core may not include rt/display",
                  "services/JAdControl.cpp:1: #include \"native/adnet/Net.h\": services may not include native",
                  "tween/Tween.cpp:1: #include \"framework/JConfig.h\": tween may not include framework",
              }));
}

TEST(Layers, NoFoldersOfSrcIncludeEachOtherInACircle) {
    std::string all;
    for (const auto& c : marbek::testing::folderCircles(std::string(MARBEK_SOURCE_DIR) + "/src")) all += c.describe() + "\n";
    EXPECT_EQ(all, "");
}

TEST(Layers, AFolderCircleIsFoundWithTheIncludesThatCloseIt) {
    marbek::testing::TempDir src("marbek-circles");
    // game/flow <-> game/screens, through a third folder; game/base below both closes nothing.
    src.write("game/flow/Flow.cpp", "#include \"game/screens/Start.h\"\n#include \"game/base/Screen.h\"\n");
    src.write("game/screens/Start.h", "#pragma once\n#include \"game/base/Screen.h\"\n");
    src.write("game/screens/Start.cpp", "#include \"Start.h\"\n#include \"game/glue/Hook.h\"\n");
    src.write("game/glue/Hook.h", "#pragma once\n#include \"../flow/Flow.h\"\n");
    src.write("game/flow/Flow.h", "#pragma once\n#include <string>\n");
    src.write("game/base/Screen.h", "#pragma once\n");
    // Plug-ins above their engine, and an include of a header that is not in the tree: no circle.
    src.write("tween/plugins/Glow.cpp", "#include \"tween/Core.h\"\n#include \"rt/core/Value.h\"\n");
    src.write("tween/Core.h", "#pragma once\n");

    const auto found = marbek::testing::folderCircles(src.path());
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].folders, (std::vector<std::string>{"game/flow", "game/glue", "game/screens"}));
    EXPECT_EQ(found[0].steps, (std::vector<std::string>{"game/flow/Flow.cpp -> game/screens/Start.h",
                                                        "game/glue/Hook.h -> ../flow/Flow.h",
                                                        "game/screens/Start.cpp -> game/glue/Hook.h"}));
}
