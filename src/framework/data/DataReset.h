#pragma once
// The data texts and the tables built from them live in statics. They go back
// to their load values whenever the frame loop is reset (rt::Loop::resetForTests),
// like the rest of the framework's state (system/FrameworkReset.h), so that a
// test that only stores data texts still starts from empty tables.
namespace marbek {
// Forgets every stored data text and every table built from one.
void resetDataTables();
// Makes rt::Loop::resetForTests() call resetDataTables() (once per process).
void registerDataReset();
}  // namespace marbek
