#pragma once
// AMF 3, the runtime's object serialisation (ByteArray.writeObject/readObject,
// FileStream, the save file).
//
// Written: undefined, null, booleans, ints in the 29-bit range (other numbers,
// and whole Numbers outside it, as doubles), doubles, strings (with the string
// reference table), Dates, Arrays (the dense part up to the first hole, every
// later element and every named property in the associative part, so holes
// survive), ByteArrays, and every other object as an anonymous dynamic object
// of its enumerable properties (functions are left out). Shared sub-objects
// and cycles are written once and referred to afterwards.
//
// The reader also accepts typed objects (read as plain objects holding their
// sealed and dynamic members), XML (as text), vectors (as Arrays) and
// dictionaries (as plain objects keyed by the keys' texts).
//
// The reader trusts nothing: every length is checked against the bytes left,
// every reference index against its table, nesting is limited, and sparse
// array indices may not allocate more than a budget tied to the input size.
// Damage gives an EOFError (the data end too early) or an Error naming what is
// wrong and where; never a crash, a hang or a huge allocation.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "rt/core/Value.h"

namespace rt::amf3 {

constexpr int kMaxDepth = 256;

enum Marker : uint8_t {
    Undefined = 0x00,
    Null = 0x01,
    False = 0x02,
    True = 0x03,
    Integer = 0x04,
    Double = 0x05,
    String = 0x06,
    XmlDoc = 0x07,
    Date = 0x08,
    ArrayMarker = 0x09,
    ObjectMarker = 0x0A,
    Xml = 0x0B,
    ByteArrayMarker = 0x0C,
    VectorInt = 0x0D,
    VectorUint = 0x0E,
    VectorDouble = 0x0F,
    VectorObject = 0x10,
    Dictionary = 0x11,
};

// Appends one value to out.
void write(const Value& value, std::vector<uint8_t>& out);
// Reads one value from data[pos..size), advancing pos past it.
Value read(const uint8_t* data, size_t size, size_t& pos);

}  // namespace rt::amf3
