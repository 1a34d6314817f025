#pragma once
// The download behind a streamed archive parse: fetches a URL and gathers
// its bytes into the parse's input, with the events of any fetch ("open",
// "httpResponseStatus", "httpStatus", "progress" per chunk, then "complete",
// "ioError" or "securityError").
//
// A local file is mapped whole (or read whole where it cannot be mapped): the
// parse holds it as it is and each chunk only reveals more of it, so the parse
// and the entries read the file's bytes where they lie. A remote answer's
// chunks are appended as they come.
#include <memory>

#include "rt/net/FetchingDispatcher.h"
#include "rt/net/URLRequest.h"
#include "zip/InputBuffer.h"

namespace zip {

class ArchiveDownload : public rt::FetchingDispatcher {
public:
    static std::shared_ptr<ArchiveDownload> make() { return std::make_shared<ArchiveDownload>(); }

    std::string className() const override { return "ArchiveDownload"; }
    bool isDynamic() const override { return false; }

    // Starts the fetch with an empty input.
    void load(const rt::URLRequest& request);
    // Stops the transfer (nothing when none runs); what arrived stays.
    void close() { fetch_.cancel(); }
    bool connected() const { return fetch_.running(); }

    // What has arrived and not been parsed yet.
    InputBuffer& input() { return input_; }

private:
    bool takesFile() const override;
    void takeFile(std::shared_ptr<const rt::ByteBlock> file) override;
    void received(const uint8_t* data, size_t size, double loaded, double total) override;
    void completed() override;

    InputBuffer input_;
};

using ArchiveDownloadPtr = std::shared_ptr<ArchiveDownload>;

}  // namespace zip
