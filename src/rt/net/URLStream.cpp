/*
 * Appends each chunk to a ByteArray that scripts read from while the fetch runs. connected mirrors
 * whether the fetch is still running, so close() throws once the fetch has ended or before it
 * starts.
 */
#include "rt/net/URLStream.h"

#include "rt/core/Errors.h"

namespace rt {

// The loaded and total figures are ignored here; only the bytes are kept.
void URLStream::received(const uint8_t* data, size_t size, double, double) { append(data, size); }

void URLStream::completed() { dispatchEvent(Event::COMPLETE); }

void URLStream::load(const URLRequest& request) {
    // The chosen endian survives the clear and applies to the new stream; startFetch abandons any
    // running fetch.
    const std::string endian = buffer_.endian();
    buffer_.clear();
    buffer_.setEndian(endian);
    startFetch(request);
}

void URLStream::close() {
    if (!fetch_.running()) throw IOError("Error #2029: This URLStream object does not have a stream opened.", 2029);
    fetch_.cancel();
}

void URLStream::append(const uint8_t* data, size_t size) {
    // Drop what was read already once it is the larger part, so a long
    // stream does not keep every byte it ever carried.
    auto& bytes = buffer_.mutableBytes();
    const size_t read = buffer_.position();
    // For example, with position 100000 in 150000 bytes, 200000 > 150000, so the first 100000
    // bytes are erased and the position becomes 0, while bytesAvailable stays 50000.
    if (read > 65536 && read * 2 > bytes.size()) {
        bytes.erase(bytes.begin(), bytes.begin() + read);
        buffer_.setPosition(0);
    }
    bytes.insert(bytes.end(), data, data + size);
}

bool URLStream::getBuiltin(std::string_view name, Value& out) const {
    if (name == "connected") out = Value(connected());
    else if (name == "bytesAvailable") out = Value(bytesAvailable());
    else if (name == "endian") out = Value(endian());
    else return EventDispatcher::getBuiltin(name, out);
    return true;
}

bool URLStream::setBuiltin(std::string_view name, const Value& v) {
    if (name == "endian") setEndian(v.toString());
    else return EventDispatcher::setBuiltin(name, v);
    return true;
}

bool URLStream::hasBuiltin(std::string_view name) const {
    return name == "connected" || name == "bytesAvailable" || name == "endian" || EventDispatcher::hasBuiltin(name);
}

}  // namespace rt
