/*
 * Checks which folders of src may include which, and finds folders that include each other in a
 * circle. allowed() builds a fixed table from each layer to the layers it may include. layerOf
 * maps a path under src to its layer, and mayInclude looks that pair up in the table. check reads
 * the quoted includes of every source file, resolves each one beside the including file first, and
 * reports any that reach a layer the table does not allow. folderCircles uses the same include
 * pattern to build a graph between folders, and reports each strongly connected group of two or
 * more folders.
 */
#include "LayerRules.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <vector>

namespace marbek::testing {

namespace fs = std::filesystem;

namespace {

const std::map<std::string, std::set<std::string>>& allowed() {
    // The table is built once, on first use. Every key's set contains the key itself, so includes
    // within one layer always pass.
    static const std::map<std::string, std::set<std::string>> table = [] {
        // The runtime's layers, lowest first: each may include those before it.
        const std::vector<std::string> rtOrder = {"rt/core",    "rt/system", "rt/display",   "rt/files",
                                                  "rt/pictures", "rt/net",   "rt/library",   "rt/extension",
                                                  "rt/render",   "rt/sound", "rt/shell"};
        const std::set<std::string> rtAll(rtOrder.begin(), rtOrder.end());
        auto with = [](std::set<std::string> base, std::initializer_list<const char*> more) {
            for (const char* m : more) base.insert(m);
            return base;
        };
        std::map<std::string, std::set<std::string>> t;
        std::set<std::string> below;
        // below grows as the loop runs. rt/system gets {rt/core, rt/system}, and rt/shell gets all
        // eleven rt layers.
        for (const std::string& layer : rtOrder) {
            below.insert(layer);
            t[layer] = below;
        }
        t["zip"] = with(rtAll, {"zip"});
        t["tween"] = with(rtAll, {"tween"});
        t["art"] = {"art"};
        t["framework/loading"] = with(rtAll, {"zip", "framework/loading"});
        t["framework"] = with(rtAll, {"zip", "tween", "art", "framework/loading", "framework"});
        // These entries copy t["framework"], which is assigned above, so the order of the
        // assignments matters. bridges and native may not include each other, and only app may
        // include native besides native itself.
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

// Examples: "rt/core/Value.h" gives "rt/core". "rt/Foo.h" gives "" because nothing follows rt's
// second part. "framework/loading/File.cpp" gives "framework/loading". "native/adnet/Net.h" gives
// "native". A bare "Value.h" gives "".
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
    // Only quoted includes match, so an angle-bracket include never counts. A line commented out
    // with // does not match either, because only spaces may come before the #.
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Violation> out;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && isSource(e.path())) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        const std::string rel = fs::relative(file, root).generic_string();
        const std::string from = layerOf(rel);
        // A file that lies in no layer of the table is not checked as an includer.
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
            // If the target exists beside the file, its path relative to root is used. For
            // example, framework/loading/Up.cpp including "../JConfig.h" lands in framework.
            // Otherwise the target text is read as a path under root, even when no such file
            // exists.
            const fs::path beside = file.parent_path() / target;
            if (fs::exists(beside)) to = layerOf(fs::relative(beside, root).generic_string());
            else to = layerOf(target);
            // A target that lies in no known layer is skipped, for example a bare name that is not
            // beside the file.
            if (to.empty() || mayInclude(from, to)) continue;
            out.push_back({rel, lineNo, target, from, to});
        }
    }
    return out;
}

std::string FolderCircle::describe() const {
    std::string out = "circle:";
    for (const auto& f : folders) out += " " + f;
    for (const auto& s : steps) out += "\n    " + s;
    return out;
}

std::vector<FolderCircle> folderCircles(const fs::path& root) {
    static const std::regex include(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::map<std::string, std::set<std::string>> edges;
    std::map<std::pair<std::string, std::string>, std::string> why;
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file() && isSource(e.path())) files.push_back(e.path());
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        // The nodes are folders, not layers, so game/flow and game/screens are separate nodes.
        const std::string from = fs::relative(file.parent_path(), root).generic_string();
        std::ifstream in(file);
        std::string text;
        while (std::getline(in, text)) {
            std::smatch m;
            if (!std::regex_search(text, m, include)) continue;
            const std::string target = m[1].str();
            const fs::path beside = file.parent_path() / target;
            // A target beside the file wins. Otherwise the target is looked up under root. If
            // neither exists, the include adds no edge.
            const fs::path landed = fs::exists(beside) ? beside : root / target;
            if (!fs::exists(landed)) continue;  // a system or library header
            const std::string to = fs::relative(landed.parent_path(), root).lexically_normal().generic_string();
            // Includes within one folder are dropped, so no folder has an edge to itself.
            if (to == from) continue;
            edges[from].insert(to);
            // emplace keeps the first include seen for a pair. Because files are sorted, that is
            // the include from the first file in path order.
            why.emplace(std::make_pair(from, to), fs::relative(file, root).generic_string() + " -> " + target);
        }
    }
    // Tarjan's strongly connected components over the folder graph.
    std::map<std::string, int> index, low;
    std::set<std::string> onStack;
    std::vector<std::string> stack;
    std::vector<FolderCircle> out;
    int next = 0;
    // low[v] ends as the smallest index reachable from v through its subtree, or through edges to
    // folders still on the stack. When low[v] equals index[v], v is the root of a component, and
    // everything above v on the stack belongs to that component.
    std::function<void(const std::string&)> visit = [&](const std::string& v) {
        index[v] = low[v] = next++;
        stack.push_back(v);
        onStack.insert(v);
        for (const std::string& w : edges[v]) {
            if (!index.count(w)) {
                visit(w);
                low[v] = std::min(low[v], low[w]);
            } else if (onStack.count(w)) {
                low[v] = std::min(low[v], index[w]);
            }
        }
        if (low[v] != index[v]) return;
        FolderCircle c;
        std::string w;
        do {
            w = stack.back();
            stack.pop_back();
            onStack.erase(w);
            c.folders.push_back(w);
        } while (w != v);
        // A single folder is never a circle, because edges from a folder to itself were dropped.
        if (c.folders.size() < 2) return;
        std::sort(c.folders.begin(), c.folders.end());
        // steps holds one include for each ordered pair of folders in the component that has a
        // direct edge. Pairs are visited in sorted order, so game/flow -> game/screens comes
        // before game/glue -> game/flow.
        for (const auto& a : c.folders)
            for (const auto& b : c.folders)
                if (auto it = why.find({a, b}); it != why.end()) c.steps.push_back(it->second);
        out.push_back(std::move(c));
    };
    // The keys are copied first because edges[v] inside visit adds empty entries for folders that
    // include nothing.
    std::vector<std::string> folders;
    for (const auto& [from, _] : edges) folders.push_back(from);
    for (const auto& f : folders)
        if (!index.count(f)) visit(f);
    // Circles are ordered by their sorted folder lists, so the output does not depend on the order
    // of the visits.
    std::sort(out.begin(), out.end(), [](const FolderCircle& a, const FolderCircle& b) { return a.folders < b.folders; });
    return out;
}

}  // namespace marbek::testing
