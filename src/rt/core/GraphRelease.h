#pragma once
// Values hold their objects by reference count, so a graph of objects that
// reaches itself (an object among its own properties, two arrays holding each
// other: valid data, and what a decoded save or message may contain) is
// never freed by dropping it. releaseGraph is the owner's way out: it takes
// the root and frees every object of the graph that nothing outside the
// graph still holds, cycles included. Objects still held from outside, and
// everything they reach, are left exactly as they were.
//
// Only the data edges are followed: the dynamic properties of any object and
// the slots of arrays. Built-in properties (a display object's children, a
// function's bound object) are not data and are never touched.
#include "rt/core/Value.h"

namespace rt {

// Drops the caller's reference to root's graph; answers how many objects were
// found garbage and emptied.
size_t releaseGraph(Value&& root);

// Whether some object of root's graph reaches itself through data edges. A
// copy of such a graph is a graph its taker must release; readers that hand
// out copies check first.
bool reachesItself(const Value& root);

}  // namespace rt
