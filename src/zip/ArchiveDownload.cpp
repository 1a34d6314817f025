/*
 * Feeds a fetch into the parse's input. A whole file is held and revealed further as more bytes
 * are reported loaded, while other chunks are appended as copies.
 */
#include "zip/ArchiveDownload.h"

namespace zip {

void ArchiveDownload::load(const rt::URLRequest& request) {
    // Any input from an earlier fetch is dropped.
    input_ = InputBuffer();
    startFetch(request);
}

// A whole file is taken only by an input that holds nothing and has no unread bytes.
bool ArchiveDownload::takesFile() const { return !input_.holds() && input_.empty(); }

void ArchiveDownload::takeFile(std::shared_ptr<const rt::ByteBlock> file) { input_ = InputBuffer(std::move(file), 0); }

void ArchiveDownload::received(const uint8_t* data, size_t size, double loaded, double) {
    // loaded is the running byte count; reveal never moves the end back.
    if (input_.holds()) input_.reveal(static_cast<size_t>(loaded));
    else if (data) input_.append({data, size});
}

void ArchiveDownload::completed() { dispatchEvent(rt::Event::COMPLETE); }

}  // namespace zip
