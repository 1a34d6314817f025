#include "rt/core/GraphRelease.h"

#include <unordered_map>
#include <vector>

namespace rt {

namespace {

// Calls f on every object a data edge of o points to, once per edge.
template <class F>
void forEachEdge(const ScriptObject& o, F&& f) {
    if (const PropertyMap* dyn = o.dynamicProperties())
        for (const auto& [name, v] : dyn->entries())
            if (v.isObject()) f(v.template as<ScriptObject>());
    if (auto* array = dynamic_cast<const Array*>(&o))
        for (size_t i = 0; i < array->length(); ++i)
            if (!array->isHole(i))
                if (Value v = array->getIndex(i); v.isObject()) f(v.template as<ScriptObject>());
}

}  // namespace

bool reachesItself(const Value& root) {
    if (!root.isObject()) return false;
    // Depth-first with an explicit stack: an object met again while it is
    // still on the path closes a cycle; one already finished is shared only.
    enum class Mark { OnPath, Done };
    std::unordered_map<const ScriptObject*, Mark> marks;
    struct Frame {
        ObjectPtr node;
        std::vector<ObjectPtr> next;
    };
    std::vector<Frame> path;
    auto enter = [&](const ObjectPtr& o) {
        marks[o.get()] = Mark::OnPath;
        Frame frame{o, {}};
        forEachEdge(*o, [&](const ObjectPtr& target) { frame.next.push_back(target); });
        path.push_back(std::move(frame));
    };
    enter(root.as<ScriptObject>());
    while (!path.empty()) {
        Frame& top = path.back();
        if (top.next.empty()) {
            marks[top.node.get()] = Mark::Done;
            path.pop_back();
            continue;
        }
        ObjectPtr target = std::move(top.next.back());
        top.next.pop_back();
        auto it = marks.find(target.get());
        if (it == marks.end()) enter(target);
        else if (it->second == Mark::OnPath) return true;
    }
    return false;
}

size_t releaseGraph(Value&& root) {
    if (!root.isObject()) return 0;
    // Every object of the graph, held here once (index order = discovery order).
    std::vector<ObjectPtr> nodes;
    std::unordered_map<const ScriptObject*, size_t> index;
    nodes.push_back(root.as<ScriptObject>());
    index.emplace(nodes[0].get(), 0);
    root = Value();
    std::vector<size_t> internal(1, 0);  // references to each node from inside the graph
    for (size_t i = 0; i < nodes.size(); ++i) {
        forEachEdge(*nodes[i], [&](const ObjectPtr& target) {
            auto [it, added] = index.emplace(target.get(), nodes.size());
            if (added) {
                nodes.push_back(target);
                internal.push_back(0);
            }
            ++internal[it->second];
        });
    }
    // A node is held from outside when its count exceeds the graph's own
    // references plus the one held in `nodes`; it and all it reaches live.
    std::vector<bool> alive(nodes.size(), false);
    std::vector<size_t> work;
    for (size_t i = 0; i < nodes.size(); ++i)
        if (static_cast<size_t>(nodes[i].use_count()) > internal[i] + 1) {
            alive[i] = true;
            work.push_back(i);
        }
    while (!work.empty()) {
        const size_t i = work.back();
        work.pop_back();
        forEachEdge(*nodes[i], [&](const ObjectPtr& target) {
            const size_t j = index.at(target.get());
            if (!alive[j]) {
                alive[j] = true;
                work.push_back(j);
            }
        });
    }
    // Empty the garbage: their edges were the only thing holding them.
    size_t freed = 0;
    for (size_t i = 0; i < nodes.size(); ++i) {
        if (alive[i]) continue;
        ++freed;
        ScriptObject& o = *nodes[i];
        if (auto* array = dynamic_cast<Array*>(&o)) array->setLength(0);
        if (const PropertyMap* dyn = o.dynamicProperties()) {
            std::vector<std::string> names;
            for (const auto& entry : dyn->entries()) names.push_back(entry.first);
            for (const auto& name : names) o.deleteProperty(name);
        }
    }
    return freed;
}

}  // namespace rt
