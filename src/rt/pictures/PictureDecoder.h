#pragma once
// Decodes pictures that came over the network on the background worker
// (rt/system/BackgroundWork), so that no frame waits for a large picture. Only
// PNG and JPEG are decoded; the answer comes back as a task of the loop, in
// the order of the requests.
#include <functional>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "rt/files/ByteBlock.h"
#include "rt/pictures/ImageCodec.h"

namespace rt::image {

// What a decode answers: the pixels, or why there are none ("a library" for
// an art library's bytes, which never come from the network).
using DecodeDone = std::function<void(ArgbImage pixels, const std::string& error)>;

// Decodes `bytes` (held until the decode is over) with at most maxSide pixels
// a side; `done` runs later on the loop, never inside this call, with the
// pixels as the decoder made them: the buffer is handed on, never copied.
void decodeOnWorker(std::shared_ptr<const ByteBlock> bytes, uint32_t maxSide, DecodeDone done, std::string name = "");
// What the background worker has not yet answered, oldest first: decodes
// ("<name> (decoding)") and any other work queued there.
std::vector<std::string> pendingDecodes();

// Remote pictures share one budget of decoded pixels: a picture whose pixels
// would take the pictures still alive and those being decoded past it is
// refused before it is queued (error "over budget", read from its header),
// so that a list of large pictures cannot take the program's memory. A
// decode holds its share from the request on; the pixels count against it
// until their last holder lets go of the buffer made by holdPixels. Two
// pictures of the largest size fit, and a wall's worth of ordinary ones; with
// six answers of 4 MiB in flight beside it, a server that sends the largest
// pictures it may costs the program under 64 MiB.
constexpr size_t kRemotePixelBudget = 32u << 20;
std::shared_ptr<PixelBuffer> holdPixels(PixelBuffer argb);

// Whether a remote picture whose first `size` bytes are at `head` still fits
// the budget beside the pictures held and those being decoded: Over (with
// the reason in *why) when its header says it does not, Unknown while its
// header has not come. A loader asks while the answer streams, so that a
// picture that cannot be shown is not downloaded whole.
enum class Fit { Unknown, Fits, Over };
Fit fitsBudget(const uint8_t* head, size_t size, uint32_t maxSide, std::string* why = nullptr);
// Bytes of decoded remote pictures alive now.
size_t remotePixelBytes();

// Blocks until every decode, and any other background work, asked for has
// posted its answer, or maxMs passed; true when none is left. For headless
// runs and tests that wait on the network (net::waitForNetwork and
// net::finishTransfers call it).
bool waitForDecodes(int maxMs);

}  // namespace rt::image
