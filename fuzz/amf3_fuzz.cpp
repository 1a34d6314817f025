// AMF 3 reader: any input gives a value or an rt::Error, never a crash, a
// hang or a huge allocation. Whatever reads back must also write and read
// again. A value may contain itself; the reader's owner frees it with
// releaseGraph, so nothing may be left over.
#include "FuzzTarget.h"
#include "rt/core/GraphRelease.h"
#include "rt/files/ByteArray.h"
#include "rt/system/Date.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto bytes = rt::ByteArray::make(std::vector<uint8_t>(data, data + size));
    try {
        rt::Value v = bytes->readObject();
        rt::ByteArray again;
        again.writeObject(v);
        again.setPosition(0);
        rt::releaseGraph(again.readObject());
        rt::releaseGraph(std::move(v));
    } catch (const rt::Error&) {
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    auto item = rt::Object::make({{"id", 12}, {"name", "item"}, {"price", 1.25}});
    auto list = rt::Array::make({item, item, "tag", "tag", -5, 300000000, rt::Date::make(1.6e12)});
    list->setIndex(9, rt::Value(true));
    auto root = rt::Object::make({{"bag", list}, {"bytes", rt::ByteArray::fromString("xyz")}});
    rt::ByteArray b;
    b.writeObject(root);
    return {{b.bytes().begin(), b.bytes().end()}, {0x0A, 0x23, 0x05, 'P', 't', 0x03, 'x', 0x03, 'y', 0x04, 0x01, 0x04, 0x02},
            {0x0D, 0x05, 0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0x00, 0x02}, {0x11, 0x03, 0x00, 0x06, 0x03, 'k', 0x04, 0x05}};
}
