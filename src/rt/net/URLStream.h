#pragma once
// Streams a URL: the bytes can be read as they arrive. A "progress" event
// follows every chunk, before "complete"; reads take from what has arrived
// and not been read yet (EOFError past it). Other events as URLLoader's.
// The stream keeps itself alive while connected; own it by a shared_ptr.
#include <memory>
#include <string>

#include "rt/files/ByteArray.h"
#include "rt/net/FetchingDispatcher.h"
#include "rt/net/URLRequest.h"

namespace rt {

class URLStream : public FetchingDispatcher {
public:
    URLStream() = default;
    static std::shared_ptr<URLStream> make() { return std::make_shared<URLStream>(); }

    std::string className() const override { return "URLStream"; }
    bool isDynamic() const override { return false; }

    void load(const URLRequest& request);
    // Stops the transfer; what arrived stays readable. IOError when not connected.
    void close();
    bool connected() const { return fetch_.running(); }

    uint32_t bytesAvailable() const { return buffer_.bytesAvailable(); }
    std::string endian() const { return buffer_.endian(); }
    void setEndian(std::string_view e) { buffer_.setEndian(e); }

    bool readBoolean() { return buffer_.readBoolean(); }
    int32_t readByte() { return buffer_.readByte(); }
    uint32_t readUnsignedByte() { return buffer_.readUnsignedByte(); }
    int32_t readShort() { return buffer_.readShort(); }
    uint32_t readUnsignedShort() { return buffer_.readUnsignedShort(); }
    int32_t readInt() { return buffer_.readInt(); }
    uint32_t readUnsignedInt() { return buffer_.readUnsignedInt(); }
    double readFloat() { return buffer_.readFloat(); }
    double readDouble() { return buffer_.readDouble(); }
    std::string readUTF() { return buffer_.readUTF(); }
    std::string readUTFBytes(uint32_t n) { return buffer_.readUTFBytes(n); }
    std::string readMultiByte(uint32_t n, std::string_view charSet) { return buffer_.readMultiByte(n, charSet); }
    void readBytes(ByteArray& dest, uint32_t offset = 0, uint32_t length = 0) { buffer_.readBytes(dest, offset, length); }
    Value readObject() { return buffer_.readObject(); }

protected:
    bool getBuiltin(std::string_view name, Value& out) const override;
    bool setBuiltin(std::string_view name, const Value& v) override;
    bool hasBuiltin(std::string_view name) const override;

private:
    void received(const uint8_t* data, size_t size, double loaded, double total) override;
    void completed() override;
    void append(const uint8_t* data, size_t size);

    ByteArray buffer_;
};

using URLStreamPtr = std::shared_ptr<URLStream>;

}  // namespace rt
