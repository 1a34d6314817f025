#include "GuideNames.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace marbek::testing {

namespace fs = std::filesystem;

namespace {

// The folders of the checkout whose paths the guide gives from the top.
const std::set<std::string>& topFolders() {
    static const std::set<std::string> folders = {"src", "tests", "bench", "tools", "fuzz", "assets"};
    return folders;
}

bool isCodeFile(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".cpp" || ext == ".cc";
}

bool identStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool identChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// One token of C++ as far as names and braces go: an identifier, "::", or one
// character of punctuation. Comments, string and character literals and
// numbers are dropped, so a name written only in them is not found.
struct Token {
    std::string text;
    bool ident = false;
};

std::vector<Token> tokenize(const std::string& s) {
    std::vector<Token> out;
    const size_t n = s.size();
    size_t i = 0;
    while (i < n) {
        const char c = s[i];
        if (std::isspace(static_cast<unsigned char>(c))) {
            ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '/') {
            while (i < n && s[i] != '\n') ++i;
        } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
            const size_t end = s.find("*/", i + 2);
            i = end == std::string::npos ? n : end + 2;
        } else if (c == '"' || c == '\'') {
            for (++i; i < n && s[i] != c; ++i)
                if (s[i] == '\\') ++i;
            ++i;
        } else if (std::isdigit(static_cast<unsigned char>(c))) {
            while (i < n && (identChar(s[i]) || s[i] == '.' || s[i] == '\'')) ++i;
        } else if (identStart(c)) {
            size_t j = i;
            while (j < n && identChar(s[j])) ++j;
            std::string word = s.substr(i, j - i);
            // A raw string (R"x( ... )x", with any encoding prefix) ends at its own delimiter.
            if (j < n && s[j] == '"' && !word.empty() && word.back() == 'R' &&
                (word == "R" || word == "u8R" || word == "uR" || word == "UR" || word == "LR")) {
                const size_t open = s.find('(', j);
                if (open == std::string::npos) return out;
                const std::string close = ")" + s.substr(j + 1, open - j - 1) + "\"";
                const size_t end = s.find(close, open);
                i = end == std::string::npos ? n : end + close.size();
                continue;
            }
            out.push_back({std::move(word), true});
            i = j;
        } else if (c == ':' && i + 1 < n && s[i + 1] == ':') {
            out.push_back({"::", false});
            i += 2;
        } else {
            out.push_back({std::string(1, c), false});
            ++i;
        }
    }
    return out;
}

// What the sources declare, as far as the guide's names need it.
struct SourceIndex {
    // Scope name (class, struct, union, enum or namespace) -> the names
    // directly inside its body (not inside a function body or a nested scope).
    std::map<std::string, std::set<std::string>> members;
    // Every "A::b" written in code.
    std::set<std::pair<std::string, std::string>> qualified;
    // The file names of every file of the source folders.
    std::set<std::string> fileNames;

    void add(const std::vector<Token>& t) {
        for (size_t i = 0; i + 2 < t.size(); ++i)
            if (t[i].ident && t[i + 1].text == "::" && t[i + 2].ident)
                qualified.insert({t[i].text, t[i + 2].text});

        // The brace depth of every token ("{" counts at the depth it opens from).
        std::vector<int> depth(t.size());
        int d = 0;
        for (size_t i = 0; i < t.size(); ++i) {
            if (t[i].text == "}") d = std::max(0, d - 1);
            depth[i] = d;
            if (t[i].text == "{") ++d;
        }

        for (size_t i = 0; i < t.size(); ++i) {
            static const std::set<std::string> opensScope = {"class", "struct", "union", "namespace", "enum"};
            const std::string& k = t[i].text;
            if (!t[i].ident || !opensScope.count(k)) continue;
            size_t j = i + 1;
            if (k == "enum" && j < t.size() && (t[j].text == "class" || t[j].text == "struct")) ++j;
            // The (possibly qualified: namespace a::b) name.
            std::vector<std::string> names;
            while (j < t.size() && t[j].ident) {
                names.push_back(t[j].text);
                if (j + 1 < t.size() && t[j + 1].text == "::") j += 2;
                else {
                    ++j;
                    break;
                }
            }
            if (names.empty()) continue;
            // Up to the body; a declaration, a parameter or a template argument has none.
            static const std::set<std::string> endsHead = {"{", ";", "(", ")", "="};
            while (j < t.size() && !endsHead.count(t[j].text)) ++j;
            if (j >= t.size() || t[j].text != "{") continue;
            for (size_t m = 0; m + 1 < names.size(); ++m) members[names[m]].insert(names[m + 1]);
            auto& inside = members[names.back()];
            const int bodyDepth = depth[j] + 1;
            for (size_t m = j + 1; m < t.size() && !(t[m].text == "}" && depth[m] < bodyDepth); ++m)
                if (t[m].ident && depth[m] == bodyDepth) inside.insert(t[m].text);
        }
    }

    bool resolves(const std::string& scope, const std::string& member) const {
        if (qualified.count({scope, member})) return true;
        auto it = members.find(scope);
        return it != members.end() && it->second.count(member) > 0;
    }
};

SourceIndex indexSources(const fs::path& root) {
    SourceIndex index;
    for (const char* top : {"src", "tests", "bench", "tools", "fuzz"}) {
        const fs::path dir = root / top;
        if (!fs::is_directory(dir)) continue;
        std::vector<fs::path> files;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.is_regular_file()) files.push_back(e.path());
        std::sort(files.begin(), files.end());
        for (const fs::path& f : files) {
            index.fileNames.insert(f.filename().string());
            if (isCodeFile(f)) index.add(tokenize(readAll(f)));
        }
    }
    return index;
}

// "ns::Class::member" with what may follow it: nothing, arguments, template
// arguments or a chained call. Empty when the text is not such a name.
std::vector<std::string> qualifiedName(const std::string& span) {
    size_t end = 0;
    while (end < span.size() && (identChar(span[end]) || span[end] == ':' || span[end] == '~')) ++end;
    if (end < span.size() && span[end] != '(' && span[end] != '<' && span[end] != '.') return {};
    const std::string head = span.substr(0, end);
    std::vector<std::string> parts;
    size_t at = 0;
    while (true) {
        const size_t sep = head.find("::", at);
        parts.push_back(head.substr(at, sep == std::string::npos ? std::string::npos : sep - at));
        if (sep == std::string::npos) break;
        at = sep + 2;
    }
    if (parts.size() < 2) return {};
    for (size_t p = 0; p < parts.size(); ++p) {
        std::string name = parts[p];
        if (p + 1 == parts.size() && !name.empty() && name[0] == '~') name = name.substr(1);
        if (name.empty() || !identStart(name[0]) ||
            !std::all_of(name.begin(), name.end(), [](char c) { return identChar(c); }))
            return {};
    }
    if (parts[0] == "std") return {};  // the standard library is not ours to check
    return parts;
}

bool isBareSourceFile(const std::string& span) {
    const size_t dot = span.rfind('.');
    if (dot == std::string::npos || dot == 0) return false;
    const std::string ext = span.substr(dot);
    if (ext != ".h" && ext != ".cpp") return false;
    return std::all_of(span.begin(), span.begin() + static_cast<long>(dot),
                       [](char c) { return identChar(c) || c == '-' || c == '+'; });
}

// Whether a span is a path the guide gives from the top or from src/, and
// the path to look for (cut at a placeholder).
bool pathOf(const std::string& span, const fs::path& root, std::string& path) {
    if (span.find('/') == std::string::npos || span.find(' ') != std::string::npos) return false;
    if (span.find("://") != std::string::npos) return false;
    const std::string first = span.substr(0, span.find('/'));
    if (!topFolders().count(first) && !fs::is_directory(root / "src" / first)) return false;
    path = span.substr(0, span.find('<'));
    while (!path.empty() && path.back() == '/') path.pop_back();
    return true;
}

bool pathExists(const fs::path& root, const std::string& path) {
    const std::string first = path.substr(0, path.find('/'));
    const fs::path base = topFolders().count(first) ? root / path : root / "src" / path;
    if (fs::exists(base)) return true;
    return fs::is_regular_file(base.string() + ".h") || fs::is_regular_file(base.string() + ".cpp");
}

}  // namespace

std::string StaleName::describe(const std::string& guideName) const {
    return guideName + ":" + std::to_string(line) + ": `" + name + "`: " + reason;
}

std::vector<StaleName> staleNames(const fs::path& guide, const fs::path& root) {
    const std::string text = readAll(guide);
    const SourceIndex index = indexSources(root);
    std::vector<StaleName> out;
    int line = 1;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\n') ++line;
        if (text[i] != '`') continue;
        const size_t close = text.find('`', i + 1);
        if (close == std::string::npos) break;
        const int at = line;
        // A span broken over lines is read as one: the break and the next line's indent dropped.
        std::string span;
        for (size_t k = i + 1; k < close; ++k) {
            if (text[k] != '\n') {
                span += text[k];
                continue;
            }
            ++line;
            while (k + 1 < close && (text[k + 1] == ' ' || text[k + 1] == '\t')) ++k;
        }
        i = close;

        std::string path;
        if (const auto parts = qualifiedName(span); !parts.empty()) {
            for (size_t p = 0; p + 1 < parts.size(); ++p) {
                std::string member = parts[p + 1];
                if (member[0] == '~') member = member.substr(1);
                if (!index.resolves(parts[p], member)) {
                    out.push_back({at, span, "no " + member + " declared in " + parts[p]});
                    break;
                }
            }
        } else if (pathOf(span, root, path)) {
            if (!pathExists(root, path)) out.push_back({at, span, "no such file or folder"});
        } else if (isBareSourceFile(span)) {
            if (!index.fileNames.count(span)) out.push_back({at, span, "no such file in the sources"});
        }
    }
    return out;
}

}  // namespace marbek::testing
