// Art library reader: any input gives a library or a LibraryFormatError,
// never a crash, a hang or a huge allocation.
#include "FuzzTarget.h"
#include "rt/files/LibraryFormat.h"
#include "rt_io/LibraryFixture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        rt::lib::Library lib = rt::lib::read(data, size);
        rt::lib::write(lib);  // a library the reader accepts is one the writer accepts
    } catch (const rt::lib::LibraryFormatError&) {
    }
    return 0;
}

std::vector<std::vector<uint8_t>> fuzzSeeds() {
    const auto lib = marbek::testing::sampleLibrary();
    return {rt::lib::write(lib, false), rt::lib::write(lib, true)};
}
