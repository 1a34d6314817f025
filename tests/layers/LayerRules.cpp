#include "LayerRules.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <regex>
#include <set>

namespace layers {

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::set<std::string>>& allowed() {
    static const std::map<std::string, std::set<std::string>> table = [] {
        const std::set<std::string> rtAll = {"rt/core", "rt/system", "rt/display", "rt/io", "rt/media"};
        auto with = [](std::set<std::string> base, std::initializer_list<const char*> more) {
            for (const char* m : more) base.insert(m);
            return base;
        };
        std::map<std::string, std::set<std::string>> t;
        t["rt/core"] = {"rt/core"};
        t["rt/system"] = with(t["rt/core"], {"rt/system"});
        t["rt/display"] = with(t["rt/system"], {"rt/display"});
        t["rt/io"] = with(t["rt/display"], {"rt/io"});
        t["rt/media"] = with(t["rt/io"], {"rt/media"});
        t["zip"] = with(rtAll, {"zip"});
        t["tween"] = with(rtAll, {"tween"});
        t["art"] = {"art"};
        t["framework/loading"] = with(rtAll, {"zip", "framework/loading"});
        t["framework"] = with(rtAll, {"zip", "tween", "art", "framework/loading", "framework"});
        t["bridges"] = with(t["framework"], {"bridges"});
        t["native"] = with(t["framework"], {"native"});
        t["services"] = with(t["framework"], {"bridges", "services"});
        t["game"] = with(t["services"], {"game"});
        t["app"] = with(t["game"], {"native", "app"});
        return t;
    }();
    return table;
}

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

}  // namespace

std::string Violation::describe() const {
    return file + ":" + std::to_string(line) + ": #include \"" + include + "\": " + fromLayer + " may not include " +
           toLayer;
}

std::string layerOf(const std::string& relative) {
    const fs::path p = fs::path(relative).lexically_normal();
    auto it = p.begin();
    if (it == p.end()) return "";
    const std::string first = it->string();
    auto second = std::next(it);
    const bool nested = second != p.end() && std::next(second) != p.end();  // a folder below the first
    if (first == "rt") return nested ? "rt/" + second->string() : "";
    if (first == "framework" && nested && second->string() == "loading") return "framework/loading";
    return allowed().count(first) ? first : "";
}

bool mayInclude(const std::string& from, const std::string& to) {
    auto it = allowed().find(from);
    return it != allowed().end() && it->second.count(to) > 0;
}

std::vector<Violation> check(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Violation> out;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && isSource(e.path())) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, root).generic_string();
        const std::string from = layerOf(rel);
        if (from.empty()) continue;
        std::ifstream in(file);
        std::string text;
        int lineNo = 0;
        while (std::getline(in, text)) {
            ++lineNo;
            std::smatch m;
            if (!std::regex_search(text, m, include)) continue;
            const std::string target = m[1].str();
            // Next to the including file first, as the compiler looks.
            std::string to;
            const fs::path beside = file.parent_path() / target;
            if (fs::exists(beside)) to = layerOf(fs::relative(beside, root).generic_string());
            else to = layerOf(target);
            if (to.empty() || mayInclude(from, to)) continue;
            out.push_back({rel, lineNo, target, from, to});
        }
    }
    return out;
}

}  // namespace layers
