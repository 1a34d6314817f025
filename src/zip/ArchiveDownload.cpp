#include "zip/ArchiveDownload.h"

namespace zip {

void ArchiveDownload::load(const rt::URLRequest& request) {
    input_ = InputBuffer();
    startFetch(request);
}

bool ArchiveDownload::takeBody(std::vector<uint8_t>& body) {
    if (input_.holds() || !input_.empty()) return false;
    input_ = InputBuffer(std::move(body), 0);
    body.clear();
    return true;
}

void ArchiveDownload::received(const uint8_t* data, size_t size, double loaded, double) {
    if (input_.holds()) input_.reveal(static_cast<size_t>(loaded));
    else if (data) input_.append({data, size});
}

void ArchiveDownload::completed() { dispatchEvent(rt::Event::COMPLETE); }

}  // namespace zip
