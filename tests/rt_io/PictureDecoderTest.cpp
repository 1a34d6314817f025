#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "rt/core/Function.h"
#include "rt/files/ByteArray.h"
#include "rt/net/Fetch.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/library/Loader.h"
#include "rt/library/LoaderInfo.h"
#include "rt/pictures/PictureDecoder.h"
#include "rt/net/URLRequest.h"
#include "rt/system/IOErrorEvent.h"
#include "rt/system/Loop.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"

using namespace rt;

namespace {

class PictureDecoding : public ::testing::Test {
protected:
    void SetUp() override { Loop::instance().resetForTests(); }
    void TearDown() override {
        image::waitForDecodes(60000);
        Loop::instance().resetForTests();
    }
};

std::shared_ptr<const ByteBlock> bytesOf(const std::vector<uint8_t>& encoded) {
    return std::make_shared<const ByteBlock>(encoded);
}

struct Answers {
    std::vector<std::shared_ptr<PixelBuffer>> held;
    std::vector<std::string> refused;
};

}  // namespace

// Pictures asked for all at once share the budget with those already under
// way: only as many as fit are ever queued for decoding, the rest are
// refused before a byte of theirs is decoded, so a burst of large pictures
// never holds more decoded pixels than the budget, even for a moment.
TEST_F(PictureDecoding, ABurstOfLargePicturesQueuesOnlyWhatTheBudgetHolds) {
    const auto big = image::encodePng(image::solid(2048, 2048, 0xFF3366CC));  // 16 MiB decoded
    const size_t each = 2048u * 2048u * 4u;
    const size_t fit = image::kRemotePixelBudget / each;
    const size_t asked = fit + 5;
    auto answers = std::make_shared<Answers>();
    for (size_t i = 0; i < asked; ++i) {
        image::decodeOnWorker(bytesOf(big), 2048, [answers](ArgbImage px, const std::string& error) {
            if (error.empty()) answers->held.push_back(image::holdPixels(std::move(px.pixels)));
            else answers->refused.push_back(error);
        }, "big" + std::to_string(i));
    }
    EXPECT_LE(image::pendingDecodes().size(), fit) << "refused pictures wait for no decode";
    EXPECT_TRUE(image::waitForDecodes(60000));
    Loop::instance().pump();
    EXPECT_EQ(answers->held.size(), fit);
    ASSERT_EQ(answers->refused.size(), asked - fit);
    EXPECT_NE(answers->refused[0].find("over budget"), std::string::npos) << answers->refused[0];
    EXPECT_EQ(image::remotePixelBytes(), fit * each);

    // Letting go of the pictures gives the budget back, to the last byte.
    answers->held.clear();
    EXPECT_EQ(image::remotePixelBytes(), 0u);
    auto again = std::make_shared<int>(0);
    image::decodeOnWorker(bytesOf(big), 2048, [again](ArgbImage px, const std::string& error) {
        EXPECT_EQ(error, "");
        *again = int(px.width);
    });
    EXPECT_TRUE(image::waitForDecodes(60000));
    Loop::instance().pump();
    EXPECT_EQ(*again, 2048);
}

// A decode whose answer never reaches its holder (the loop was reset before
// the answer's task ran) gives its share of the budget back all the same.
TEST_F(PictureDecoding, AnAnswerDroppedByALoopResetGivesItsBudgetBack) {
    const auto big = image::encodePng(image::solid(2048, 2048, 0xFF00FF00));
    const size_t fit = image::kRemotePixelBudget / (2048u * 2048u * 4u);
    for (size_t i = 0; i < fit; ++i) image::decodeOnWorker(bytesOf(big), 2048, [](ArgbImage, const std::string&) {});
    EXPECT_TRUE(image::waitForDecodes(60000));
    Loop::instance().resetForTests();  // the answers' tasks are dropped unrun

    auto error = std::make_shared<std::string>("none");
    image::decodeOnWorker(bytesOf(big), 2048, [error](ArgbImage, const std::string& e) { *error = e; });
    EXPECT_TRUE(image::waitForDecodes(60000));
    Loop::instance().pump();
    EXPECT_EQ(*error, "");
}

namespace {

// A 2048-pixel picture whose first rows are noise: about a megabyte that
// does not compress, well within the picture answer limit.
std::vector<uint8_t> largeNoisyPicture() {
    ArgbImage px = image::solid(2048, 2048, 0xFF808080);
    std::mt19937 noise(7);
    for (size_t i = 0; i < size_t(2048) * 128; ++i) px.pixels[i] = 0xFF000000 | (noise() & 0xFFFFFF);
    return image::encodePng(px);
}

}  // namespace

// With the budget taken, a remote picture too large for what is left is
// refused as soon as its header has come: the rest of it is never read.
TEST_F(PictureDecoding, APictureTheBudgetCannotTakeIsRefusedAtItsHeader) {
    const auto encoded = largeNoisyPicture();
    ASSERT_GT(encoded.size(), 512u * 1024);
    marbek::testing::LoopbackServer server;
    server.get("/big.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(encoded.begin(), encoded.end()), "image/png");
    });
    server.start();

    // The budget, all but a few bytes, held by pictures already shown.
    std::vector<std::shared_ptr<PixelBuffer>> held;
    held.push_back(image::holdPixels(PixelBuffer(image::kRemotePixelBudget / 4 - 16)));

    auto loader = Loader::make();
    auto ended = std::make_shared<std::string>();
    auto error = std::make_shared<std::string>();
    for (const char* type : {"complete", "ioError"})
        loader->contentLoaderInfo()->addEventListener(type, fn([ended, error](Event& e) {
            *ended = e.type();
            if (auto io = dynamic_cast<IOErrorEvent*>(&e)) *error = io->text;
        }));
    loader->load(URLRequest(server.url("/big.png")));
    marbek::testing::pumpUntil([&] { return !ended->empty(); }, 600, marbek::testing::kLoopbackWaitMs);
    EXPECT_EQ(*ended, "ioError");
    EXPECT_NE(error->find("over budget"), std::string::npos) << *error;
    EXPECT_LT(loader->contentLoaderInfo()->bytesLoaded, double(encoded.size()) / 2) << "the picture was read whole";
    EXPECT_EQ(net::activeFetches(), 0u);
    EXPECT_TRUE(image::pendingDecodes().empty()) << "nothing was queued for decoding";
}
