#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <future>
#include <mutex>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

#include "rt/core/Function.h"
#include "rt/core/Trace.h"
#include "rt/display/Bitmap.h"
#include "rt/display/BitmapData.h"
#include "rt/display/MovieClip.h"
#include "rt/display/Shape.h"
#include "rt/display/SimpleButton.h"
#include "rt/display/TextField.h"
#include "rt/library/ApplicationDomain.h"
#include "rt/system/BackgroundWork.h"
#include "rt/files/File.h"
#include "rt/pictures/ImageCodec.h"
#include "rt/library/Loader.h"
#include "rt/pictures/PictureDecoder.h"
#include "rt/library/SoundAsset.h"
#include "rt/system/ClassRegistry.h"
#include "rt/system/Loop.h"
#include "rt/system/ProgressEvent.h"
#include "rt_io/LibraryFixture.h"
#include "support/LoopbackServer.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "support/TraceCapture.h"

using namespace rt;

namespace {

// A 300 px square of noise, which does not compress: a picture file of a few
// hundred kilobytes, several chunks of a transfer.
ArgbImage noisePicture(uint32_t seed) {
    ArgbImage noise = image::solid(300, 300, 0xFF000000);
    for (uint32_t& px : noise.pixels) {
        seed = seed * 1103515245u + 12345u;
        px = 0xFF000000u | (seed >> 8);
    }
    return noise;
}

// Loads and pumps until the loader has answered; the event types in order.
// The listeners stay on the loader: later events (unload) land in `log` when given.
std::vector<std::string> runLoad(const LoaderPtr& loader, const std::function<void()>& start, int maxFrames = 400,
                                 std::shared_ptr<std::vector<std::string>> log = nullptr) {
    if (!log) log = std::make_shared<std::vector<std::string>>();
    for (const char* type : {"open", "init", "complete", "ioError", "securityError", "unload"})
        loader->contentLoaderInfo()->addEventListener(type, fn([log](Event& e) { log->push_back(e.type()); }));
    auto& events = *log;
    start();
    EXPECT_TRUE(events.empty()) << "an event came inside the call";
    for (int i = 0; i < maxFrames; ++i) {
        if (!events.empty() && (events.back() == "complete" || events.back() == "ioError" || events.back() == "securityError")) break;
        net::waitForNetwork(20);
        Loop::instance().pump();
    }
    return events;
}

using Events = std::vector<std::string>;

template <class T>
std::shared_ptr<T> childOf(const std::shared_ptr<DisplayObject>& parent, const std::string& name) {
    auto c = std::dynamic_pointer_cast<DisplayObjectContainer>(parent);
    return c ? std::dynamic_pointer_cast<T>(c->getChildByName(name)) : nullptr;
}

class Loading : public ::testing::Test {
protected:
    void SetUp() override { startAfresh(); }
    void TearDown() override { Loop::instance().resetForTests(); }
    // A fresh start of the program on the test's folder, with nothing loaded
    // yet: each row of a table loads its library into an empty class domain.
    void startAfresh() {
        Loop::instance().resetForTests();
        File::setApplicationDirectory(app_.path());
    }
    LoaderPtr loadLibrary(const lib::Library& library) {
        auto loader = Loader::make();
        auto bytes = ByteArray::make(lib::write(library));
        EXPECT_EQ(runLoad(loader, [&] { loader->loadBytes(bytes); }), (Events{"init", "complete"}));
        return loader;
    }
    marbek::testing::TempDir app_;
};

}  // namespace

TEST_F(Loading, LibraryFromBytesBuildsTheRootWithNestedNamedChildren) {
    auto loader = loadLibrary(marbek::testing::sampleLibrary());
    auto root = std::dynamic_pointer_cast<MovieClip>(loader->content());
    ASSERT_TRUE(root);
    EXPECT_EQ(loader->getChildAt(0), root);  // the content is the loader's first child
    EXPECT_EQ(loader->contentLoaderInfo()->contentType, "application/x-marbek-library");
    EXPECT_EQ(loader->contentLoaderInfo()->applicationDomain, ApplicationDomain::currentDomain());

    auto game = childOf<MovieClip>(root, "game");
    ASSERT_TRUE(game);
    EXPECT_EQ(game->totalFrames(), 2);
    auto banner = childOf<Bitmap>(game, "banner");
    ASSERT_TRUE(banner);
    EXPECT_TRUE(banner->smoothing());
    EXPECT_EQ(banner->bitmapData()->width(), 16);
    EXPECT_EQ(banner->bitmapData()->data()[0], 0xFF3366CCu);
    EXPECT_EQ(banner->mask(), childOf<Shape>(game, "clip"));
    auto shop = childOf<SimpleButton>(game, "btn_shop");
    ASSERT_TRUE(shop);
    EXPECT_DOUBLE_EQ(shop->alpha(), 0.75);
    EXPECT_DOUBLE_EQ(shop->scaleX(), 1.5);
    EXPECT_EQ(shop->filterList().size(), 1u);
    ASSERT_TRUE(shop->upState());
    EXPECT_TRUE(std::dynamic_pointer_cast<Shape>(shop->upState()));
    auto money = childOf<TextField>(game, "moneyText");
    ASSERT_TRUE(money);
    EXPECT_EQ(money->text(), "100");
    EXPECT_EQ(money->defaultFormat().color, 0xFFCC00u);
    EXPECT_TRUE(money->defaultFormat().bold);
    EXPECT_DOUBLE_EQ(money->x(), 500);
    EXPECT_FALSE(childOf<DisplayObject>(game, "notMoney")->visible());
    // Children of children, by name, as the game reaches them.
    auto more = childOf<DisplayObjectContainer>(game, "btn_moregames");
    ASSERT_TRUE(more);
    EXPECT_DOUBLE_EQ(more->colorTransform().redOffset, 40);
    EXPECT_TRUE(childOf<MovieClip>(more, "mc"));
    EXPECT_DOUBLE_EQ(childOf<MovieClip>(more, "btn_moregamesEff")->y(), 4);
    EXPECT_TRUE(Value(root).get("game").get("btn_moregames").get("mc").as<MovieClip>());

    // Frame 2: the shared children live on, the others leave; the frame stops the clip.
    game->play();
    game->gotoAndPlay("off");
    EXPECT_EQ(game->currentFrame(), 2);
    EXPECT_EQ(childOf<SimpleButton>(game, "btn_shop"), shop);
    EXPECT_FALSE(childOf<DisplayObject>(game, "btn_moregames"));
    EXPECT_FALSE(game->isPlaying());
}

TEST_F(Loading, ALibrarysPicturesReadTheLoadedFileAndItsByteArrayIsACopy) {
    const lib::Library model = marbek::testing::sampleLibrary();
    auto loader = Loader::make();
    EXPECT_EQ(runLoad(loader, [&] { loader->loadOwnedBytes(lib::write(model, lib::Body::Stored)); }), (Events{"init", "complete"}));
    const LoaderInfoPtr& info = loader->contentLoaderInfo();
    ASSERT_TRUE(loader->library() && info->file());
    for (const lib::Image& img : loader->library()->model().images) EXPECT_EQ(img.bytes.buffer(), info->file());
    // The file as a ByteArray: the same bytes, the same object on every read,
    // and writing into it changes no picture.
    const ByteArrayPtr bytes = info->bytes();
    ASSERT_TRUE(bytes);
    EXPECT_EQ(bytes->bytes(), std::vector<uint8_t>(info->file()->begin(), info->file()->end()));
    EXPECT_EQ(info->bytes(), bytes);
    std::fill(bytes->mutableBytes().begin(), bytes->mutableBytes().end(), uint8_t(0));
    auto banner = loader->library()->construct("Banner").as<BitmapData>();
    ASSERT_TRUE(banner);
    const lib::Image& img = model.images[size_t(model.find("Banner")->image)];
    const ArgbImage eager = image::decode(img.bytes.data(), img.bytes.size());
    EXPECT_EQ(PixelBuffer(banner->data(), banner->data() + eager.pixels.size()), eager.pixels);
    loader->unload();
    EXPECT_FALSE(info->file());
    EXPECT_FALSE(info->bytes());
}

TEST_F(Loading, ALibraryFileIsMappedAndOneCutShortUnderItReadsAsADamagedPictureNotACrash) {
    // Pictures that do not compress, so that they span pages of the file.
    auto noisy = [](uint32_t side, uint32_t seed) {
        ArgbImage px = image::solid(side, side, 0);
        for (auto& p : px.pixels) p = 0xFF000000u | ((seed = seed * 1103515245u + 12345u) >> 8);
        return image::encodePng(px);
    };
    lib::Library model;
    model.addBitmap("mf_First", noisy(64, 1));
    model.addBitmap("mf_Last", noisy(64, 2));
    const std::string path = app_ / "art.lib";
    lib::writeFile(model, path, lib::Body::Stored);
    auto loader = Loader::make();
    EXPECT_EQ(runLoad(loader, [&] { loader->load(URLRequest("art.lib")); }), (Events{"open", "init", "complete"}));
    const LoaderInfoPtr& info = loader->contentLoaderInfo();
    ASSERT_TRUE(info->file() && info->file()->mapped());
    for (const lib::Image& img : loader->library()->model().images) EXPECT_EQ(img.bytes.buffer(), info->file());
    const lib::Library back = lib::read(info->file());
    auto first = loader->library()->construct("mf_First").as<BitmapData>();
    ASSERT_TRUE(first);
    const PixelBuffer eager = image::decode(back.images[0].bytes.data(), back.images[0].bytes.size()).pixels;
    EXPECT_EQ(PixelBuffer(first->data(), first->data() + eager.size()), eager);

    // Cut the file short just past the first picture: the last one's bytes are gone.
    const auto firstEnd = static_cast<off_t>(back.images[0].bytes.end() - info->file()->data());
    ASSERT_EQ(::truncate(path.c_str(), firstEnd), 0);
    marbek::testing::TraceCapture trace;
    auto last = loader->library()->construct("mf_Last").as<BitmapData>();
    ASSERT_TRUE(last);
    ASSERT_EQ(last->width(), 64);
    const uint32_t* px = last->data();
    EXPECT_TRUE(std::all_of(px, px + 64 * 64, [](uint32_t p) { return p == 0; }));
    EXPECT_TRUE(trace.contains(path + " was cut short")) << trace.text();
    EXPECT_FALSE(info->file()->intact());
}

TEST_F(Loading, SymbolClassesBuildWhatTheCatalogueDescribes) {
    loadLibrary(marbek::testing::sampleLibrary());
    auto domain = ApplicationDomain::currentDomain();
    for (const char* name : {"Banner", "icon_1_0001", "S_Btn_Down", "BtnItem_1", "Panel", "GameView"})
        EXPECT_TRUE(domain->hasDefinition(name)) << name;
    for (const char* name : {"Glow", "MoreGames", "Root"}) EXPECT_FALSE(domain->hasDefinition(name)) << name << " is private";

    auto icon = domain->getDefinition("icon_1_0001")->construct().as<BitmapData>();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width(), 8);
    EXPECT_EQ(icon->height(), 8);
    EXPECT_TRUE(icon->isDynamic());
    auto sized = domain->getDefinition("Banner")->construct({Value(20), Value(2)}).as<BitmapData>();
    EXPECT_EQ(sized->width(), 20);
    EXPECT_EQ(sized->data()[0], 0xFF3366CCu);   // the picture at the top left
    EXPECT_EQ(sized->data()[19], 0xFFFFFFFFu);  // the rest keeps the fill colour
    auto button = domain->getDefinition("BtnItem_1")->construct().as<SimpleButton>();
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->downState() && button->hitTestState());
    // a gradient fill of the library stays a gradient, with its stops and box
    auto panel = domain->getDefinition("Panel")->construct().as<DisplayObjectContainer>();
    ASSERT_TRUE(panel);
    auto bg = std::dynamic_pointer_cast<Shape>(panel->getChildByName("bg"));
    ASSERT_TRUE(bg);
    const GraphicsCommand* gradient = nullptr;
    for (const GraphicsCommand& c : bg->graphics()->commands())
        if (c.op == GraphicsCommand::Op::BeginGradientFill) gradient = &c;
    ASSERT_TRUE(gradient && gradient->gradient);
    EXPECT_FALSE(gradient->gradient->radial);
    ASSERT_EQ(gradient->gradient->stops.size(), 2u);
    EXPECT_EQ(gradient->gradient->stops[0].color, 0xFF0000u);
    EXPECT_EQ(gradient->gradient->stops[1].color, 0x0000FFu);
    EXPECT_EQ(gradient->gradient->stops[1].alpha, 0.5);
    EXPECT_EQ(gradient->gradient->stops[1].ratio, 255);
    EXPECT_EQ(gradient->matrix.a, 0.1);
    EXPECT_EQ(gradient->matrix.tx, 50);
    auto a = domain->getDefinition("GameView")->construct().as<MovieClip>();
    auto b = getDefinitionByName("GameView")->construct().as<MovieClip>();
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_NE(childOf<DisplayObject>(a, "btn_shop"), childOf<DisplayObject>(b, "btn_shop"));
    a->set("custom", Value(3));  // symbol instances are open
    EXPECT_EQ(a->get("custom").toInt32(), 3);
    auto sound = domain->getDefinition("S_Btn_Down")->construct().as<SoundAsset>();
    ASSERT_TRUE(sound);
    EXPECT_EQ(sound->bytes(), marbek::testing::tinyWav());
    // Every sound of the symbol plays the one copy of its file's bytes.
    auto again = domain->getDefinition("S_Btn_Down")->construct().as<SoundAsset>();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->bytes().data(), sound->bytes().data());
    setSoundFactory([](const SoundAssetPtr& s) { return Value("sound of " + s->symbol()); });
    EXPECT_EQ(domain->getDefinition("S_Btn_Down")->construct().toString(), "sound of S_Btn_Down");
    setSoundFactory(nullptr);
    try {
        domain->getDefinition("NoSuchSymbol");
        FAIL() << "no error";
    } catch (const ReferenceError& e) {
        EXPECT_NE(std::string(e.what()).find("NoSuchSymbol"), std::string::npos);
    }
}

TEST_F(Loading, TheFirstDefinitionOfANameWins) {
    loadLibrary(marbek::testing::sampleLibrary());
    lib::Library second;
    second.addBitmap("Banner", image::encodePng(image::solid(2, 2, 0xFF000000)));
    second.addBitmap("OnlyHere", image::encodePng(image::solid(3, 3, 0xFF000000)));
    loadLibrary(second);
    auto domain = ApplicationDomain::currentDomain();
    EXPECT_EQ(domain->getDefinition("Banner")->construct().as<BitmapData>()->width(), 16);
    EXPECT_EQ(domain->getDefinition("OnlyHere")->construct().as<BitmapData>()->width(), 3);
}

TEST_F(Loading, LocalFilesPicturesAndFailures) {
    lib::writeFile(marbek::testing::sampleLibrary(), app_.path() + "/0_UI.swf");
    {
        const auto png = image::encodePng(image::solid(5, 6, 0xFFFF0000));
        std::ofstream(app_.path() + "/pic.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
        auto bad = lib::write(marbek::testing::sampleLibrary());
        bad[bad.size() / 2] ^= 0xFF;
        std::ofstream(app_.path() + "/broken.swf", std::ios::binary).write(reinterpret_cast<const char*>(bad.data()), bad.size());
        std::ofstream(app_.path() + "/notes.txt") << "plain text";
    }
    struct Case { const char* url; Events events; const char* contentClass; };
    const Case cases[] = {
        {"0_UI.swf?v=3", {"open", "init", "complete"}, "MovieClip"},
        {"pic.png", {"open", "init", "complete"}, "Bitmap"},
        {"missing.swf", {"open", "ioError"}, nullptr},
        {"broken.swf", {"open", "ioError"}, nullptr},
        {"notes.txt", {"open", "ioError"}, nullptr},
        {"ftp://example.invalid/0_UI.swf", {"securityError"}, nullptr},
    };
    for (const auto& c : cases) {
        startAfresh();
        auto loader = Loader::make();
        Events got = runLoad(loader, [&] { loader->load(URLRequest(c.url), LoaderContext::make(true)); });
        got.erase(std::remove(got.begin(), got.end(), "progress"), got.end());
        EXPECT_EQ(got, c.events) << c.url;
        if (c.contentClass) {
            ASSERT_TRUE(loader->content()) << c.url;
            EXPECT_EQ(loader->content()->className(), c.contentClass) << c.url;
        } else {
            EXPECT_FALSE(loader->content()) << c.url;
            EXPECT_TRUE(ApplicationDomain::currentDomain()->definitionNames().empty()) << c.url;
        }
    }
    // unload removes the content and says so.
    auto loader = Loader::make();
    auto log = std::make_shared<Events>();
    runLoad(loader, [&] { loader->load(URLRequest("pic.png")); }, 400, log);
    auto bmp = std::dynamic_pointer_cast<Bitmap>(loader->content());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->bitmapData()->height(), 6);
    EXPECT_EQ(loader->contentLoaderInfo()->bytes()->length(), loader->contentLoaderInfo()->bytesTotal);
    loader->unload();
    EXPECT_EQ(log->back(), "unload");
    EXPECT_FALSE(loader->content());
    EXPECT_EQ(loader->numChildren(), 0);
}

TEST_F(Loading, ALocalFileLargerThanAChunkArrivesWholeWithProgressForEveryChunk) {
    const ArgbImage noise = noisePicture(12345);
    const auto png = image::encodePng(noise);
    ASSERT_GT(png.size(), 3u * 65536);
    std::ofstream(app_.path() + "/noise.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());

    auto loader = Loader::make();
    std::vector<double> loaded;
    loader->contentLoaderInfo()->addEventListener("progress", fn([&](Event& e) {
        auto& p = static_cast<ProgressEvent&>(e);
        EXPECT_EQ(p.bytesTotal, double(png.size()));
        loaded.push_back(p.bytesLoaded);
    }));
    EXPECT_EQ(runLoad(loader, [&] { loader->load(URLRequest("noise.png")); }), (Events{"open", "init", "complete"}));
    ASSERT_GT(loaded.size(), 3u);
    EXPECT_TRUE(std::is_sorted(loaded.begin(), loaded.end()));
    EXPECT_EQ(loaded.back(), double(png.size()));
    // The file's bytes, whole and unchanged, and the picture they hold.
    EXPECT_EQ(loader->contentLoaderInfo()->bytes()->bytes(), png);
    auto bmp = std::dynamic_pointer_cast<Bitmap>(loader->content());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->bitmapData()->getPixel32(299, 299), noise.pixels.back());
}

TEST_F(Loading, RemoteBytesAreNeverTakenAsALibrary) {
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    const auto libBytes = lib::write(marbek::testing::sampleLibrary());
    const auto jpg = image::encodeJpeg(image::solid(4, 4, 0xFF00FF00), 80);
    server.Get("/lib.swf", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(libBytes.begin(), libBytes.end()), "application/octet-stream");
    });
    server.Get("/photo.jpg", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(jpg.begin(), jpg.end()), "image/jpeg");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread th([&] { server.listen_after_bind(); });
    for (long i = 0; i < 100000000 && !server.is_running(); ++i) std::this_thread::yield();
    const std::string base = "http://127.0.0.1:" + std::to_string(port);

    auto libLoader = Loader::make();
    Events got = runLoad(libLoader, [&] { libLoader->load(URLRequest(base + "/lib.swf")); });
    EXPECT_EQ(got.back(), "securityError");
    EXPECT_FALSE(libLoader->content());
    EXPECT_FALSE(ApplicationDomain::currentDomain()->hasDefinition("GameView"));

    auto picLoader = Loader::make();
    got = runLoad(picLoader, [&] { picLoader->load(URLRequest(base + "/photo.jpg")); });
    EXPECT_EQ(got.back(), "complete");
    auto bmp = std::dynamic_pointer_cast<Bitmap>(picLoader->content());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->bitmapData()->width(), 4);
    EXPECT_EQ(picLoader->contentLoaderInfo()->contentType, "image/jpeg");
    server.stop();
    th.join();
}

// Classes and clip timelines build from their library, so they keep it
// alive; the library must not keep itself alive through them. A library
// whose classes, clips and loader are all gone is freed.
TEST(LibraryLifetime, ADroppedLibraryIsFreedWithWhatItMade) {
    Loop::instance().resetForTests();
    std::weak_ptr<SymbolLibrary> weak;
    {
        auto library = SymbolLibrary::create(marbek::testing::sampleLibrary(), "bytes");
        weak = library;
        auto classes = library->exportedClasses();
        ASSERT_FALSE(classes.empty());
        auto root = library->buildRoot();  // a clip with a timeline
        ASSERT_TRUE(root);
        auto view = library->construct("GameView").as<MovieClip>();
        ASSERT_TRUE(view);
        view->gotoAndStop(2);
        library.reset();
        // Still in use through its classes and clips: alive, and a class still builds.
        EXPECT_FALSE(weak.expired());
        for (const auto& cls : classes)
            if (cls->qualifiedName() == "GameView") EXPECT_TRUE(cls->construct({}).as<MovieClip>());
        // The same class object while it lives.
        EXPECT_EQ(weak.lock()->exportedClasses().front(), classes.front());
    }
    EXPECT_TRUE(weak.expired());
}

// A JPEG whose data were cut short still decodes (grey where data are
// missing), but the library names the picture and its symbol.
TEST(LibraryPictures, ADamagedJpegIsNamedWithItsSymbol) {
    auto jpeg = image::encodeJpeg(image::solid(64, 64, 0xFF336699), 80);
    jpeg.resize(jpeg.size() / 2);
    lib::Library library;
    library.addBitmap("Good", image::encodePng(image::solid(4, 4, 0xFF00FF00)));
    library.addBitmap("Cut_jpg", jpeg);
    auto symbols = SymbolLibrary::create(std::move(library), "3_Icon.swf");

    std::vector<std::string> lines;
    auto previous = setTraceSink([&lines](const std::string& line) { lines.push_back(line); });
    auto good = symbols->construct("Good").as<BitmapData>();
    auto cut = symbols->construct("Cut_jpg").as<BitmapData>();
    // A picture is decoded, and its fault told, when it is first read.
    good->getPixel32(0, 0);
    cut->getPixel32(0, 0);
    cut->getPixel32(1, 0);
    setTraceSink(previous);

    ASSERT_TRUE(good && cut);
    EXPECT_EQ(cut->width(), 64);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("3_Icon.swf"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("\"Cut_jpg\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("damaged"), std::string::npos) << lines[0];
}

// A local picture cut short is named on standard error: a JPEG still shows
// what could be read, a PNG is refused.
TEST_F(Loading, ALocalPictureCutShortIsNamed) {
    // Stripes, so that half of the JPEG file holds scan data.
    ArgbImage picture = image::solid(256, 256, 0xFF336699);
    for (size_t i = 0; i < picture.pixels.size(); ++i)
        if ((i / 256 + i % 256) % 16 < 8) picture.pixels[i] = 0xFFEECC22;
    struct Case {
        const char* file;
        std::vector<uint8_t> whole;
        const char* ending;
        const char* told;
    };
    const std::vector<Case> cases = {
        {"logo.jpg", image::encodeJpeg(picture), "complete", "The picture logo.jpg is damaged: JPEG"},
        {"logo.png", image::encodePng(picture), "ioError", "logo.png: Error #2124: Loaded file is an unknown type or damaged: PNG"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::vector<uint8_t> cut = c.whole;
        cut.resize(cut.size() / 2);
        std::ofstream(app_.path() + "/" + c.file, std::ios::binary).write(reinterpret_cast<const char*>(cut.data()),
                                                                          static_cast<std::streamsize>(cut.size()));
        marbek::testing::TraceCapture trace;
        auto loader = Loader::make();
        const Events got = runLoad(loader, [&] { loader->load(URLRequest(c.file)); });
        ASSERT_FALSE(got.empty());
        EXPECT_EQ(got.back(), c.ending);
        EXPECT_EQ(trace.count(c.told), 1u) << trace.text();
    }
}

namespace {

// A port nobody listens on: bound without listening, and released again.
int refusingPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

// Lowers the process's file-handle limit for one test.
class FileHandleLimit {
public:
    explicit FileHandleLimit(rlim_t soft) {
        ::getrlimit(RLIMIT_NOFILE, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min(soft, saved_.rlim_cur);
        ::setrlimit(RLIMIT_NOFILE, &lowered);
    }
    ~FileHandleLimit() { ::setrlimit(RLIMIT_NOFILE, &saved_); }

private:
    rlimit saved_{};
};

// True when the process can still open two file handles (a pipe) and so
// write a save, read a file or let a sanitizer probe its memory.
bool handlesToSpare() {
    int ends[2];
    if (::pipe(ends) != 0) return false;
    ::close(ends[0]);
    ::close(ends[1]);
    return true;
}

}  // namespace

// Far more failing picture fetches than the process has file handles: each
// ends in its own ioError, and loaders that retry from their error listener,
// or are dropped there, take nothing down with them. The transfers never take
// the process's last handles: between frames the rest of the process can
// still open files.
TEST_F(Loading, FailingFetchesBeyondTheFileHandleLimitEndInIoErrors) {
    FileHandleLimit limit(64);
    // Every transfer at once, as if there were no queue: the transfer layer
    // itself must cope with running out of handles.
    const size_t most = net::mostInFlight();
    net::setMostInFlight(100000);
    const std::string url = "http://127.0.0.1:" + std::to_string(refusingPort()) + "/picture.png";
    constexpr int kLoads = 600;
    std::vector<LoaderPtr> loaders;
    auto errors = std::make_shared<int>(0);
    auto retried = std::make_shared<int>(0);
    for (int i = 0; i < kLoads; ++i) {
        auto loader = Loader::make();
        std::weak_ptr<Loader> weak = loader;
        loader->contentLoaderInfo()->addEventListener("ioError", fn([=, &loaders] {
            ++*errors;
            auto l = weak.lock();
            if (!l) return;
            l->unload();
            if (i % 3 == 0 && *retried < kLoads / 3) {
                ++*retried;
                l->load(URLRequest(url + "?again"));  // a retry from inside the error event
            } else if (i % 3 == 1) {
                loaders[i] = nullptr;  // dropped from inside its own error event
            }
        }));
        loaders.push_back(loader);
        loader->load(URLRequest(url));
    }
    int starvedFrames = 0;
    for (int frame = 0; frame < 20000 && *errors < kLoads + *retried; ++frame) {
        net::waitForNetwork(20);
        Loop::instance().pump();
        if (!handlesToSpare()) ++starvedFrames;
    }
    net::setMostInFlight(most);
    EXPECT_EQ(starvedFrames, 0);
    EXPECT_EQ(*errors, kLoads + *retried);
    EXPECT_EQ(net::activeFetches(), 0u);
    EXPECT_GT(net::figures().mostInFlight, 64u);
}

// A remote picture larger than one chunk still reports its progress chunk by
// chunk, and the loader info's bytes are the answer as it came.
TEST_F(Loading, ARemotePictureReportsProgressAndKeepsItsBytes) {
    const ArgbImage noise = noisePicture(777);
    const auto noisy = image::encodePng(noise);
    marbek::testing::LoopbackServer server;
    server.get("/noise.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(noisy.begin(), noisy.end()), "image/png");
    });
    server.start();
    auto loader = Loader::make();
    std::vector<double> loaded;
    loader->contentLoaderInfo()->addEventListener("progress", fn([&](Event& e) {
        loaded.push_back(static_cast<ProgressEvent&>(e).bytesLoaded);
    }));
    const Events got = runLoad(loader, [&] { loader->load(URLRequest(server.url("/noise.png"))); });
    EXPECT_EQ(got, (Events{"open", "init", "complete"}));
    ASSERT_GT(loaded.size(), 1u);
    EXPECT_TRUE(std::is_sorted(loaded.begin(), loaded.end()));
    EXPECT_EQ(loaded.back(), static_cast<double>(noisy.size()));
    EXPECT_EQ(loader->contentLoaderInfo()->bytesTotal, static_cast<double>(noisy.size()));
    EXPECT_EQ(loader->contentLoaderInfo()->bytes()->bytes(), noisy);
    auto bmp = std::dynamic_pointer_cast<Bitmap>(loader->content());
    ASSERT_TRUE(bmp);
    EXPECT_EQ(bmp->bitmapData()->getPixel32(299, 299), noise.pixels.back());
    EXPECT_EQ(loader->contentLoaderInfo()->contentType, "image/png");
}

// Remote pictures share one budget of decoded pixels: a picture past it is
// refused with ioError, and the budget comes back when pictures are dropped.
TEST_F(Loading, RemotePicturesStayWithinTheirPixelBudget) {
    httplib::Server server;
    server.set_keep_alive_max_count(1);
    const auto big = image::encodePng(image::solid(2048, 2048, 0xFF3366CC));  // 16 MiB decoded
    server.Get("/big.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(big.begin(), big.end()), "image/png");
    });
    const int port = server.bind_to_any_port("127.0.0.1");
    std::thread th([&] { server.listen_after_bind(); });
    for (long i = 0; i < 100000000 && !server.is_running(); ++i) std::this_thread::yield();
    const std::string url = "http://127.0.0.1:" + std::to_string(port) + "/big.png";

    const size_t fit = image::kRemotePixelBudget / (2048u * 2048u * 4u);
    std::vector<LoaderPtr> shown;
    for (size_t i = 0; i <= fit; ++i) {
        auto loader = Loader::make();
        const Events got = runLoad(loader, [&] { loader->load(URLRequest(url)); });
        EXPECT_EQ(got.back(), i < fit ? "complete" : "ioError") << i;
        shown.push_back(loader);
    }
    EXPECT_LE(image::remotePixelBytes(), image::kRemotePixelBudget);
    shown.clear();
    EXPECT_EQ(image::remotePixelBytes(), 0u);
    auto again = Loader::make();
    EXPECT_EQ(runLoad(again, [&] { again->load(URLRequest(url)); }).back(), "complete");
    server.stop();
    th.join();
}

// A remote picture that the pixel budget refuses is refused from its header:
// the loader hears "ioError" as it always did, and the transfer ends there,
// the rest of the picture never read. The transfer is driven to its end with
// no task run in between, as a headless run does between its frames.
TEST_F(Loading, APictureOverThePixelBudgetIsNotReadPastItsHeader) {
    // 2048 px a side in over a megabyte: a band of noise, which does not compress.
    ArgbImage picture = image::solid(2048, 2048, 0xFF3366CC);
    uint32_t seed = 11;
    for (size_t i = 0; i < 2048u * 160u; ++i) {
        seed = seed * 1103515245u + 12345u;
        picture.pixels[i] = 0xFF000000u | (seed >> 8);
    }
    const auto png = image::encodePng(picture);
    ASSERT_GT(png.size(), size_t{1} << 20);
    marbek::testing::LoopbackServer server;
    server.get("/big.png", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(std::string(png.begin(), png.end()), "image/png");
    });
    server.start();

    struct Case {
        const char* what;
        bool budgetSpent;
        Events events;
    };
    const Case cases[] = {
        {"within the budget", false, {"open", "init", "complete"}},
        {"over the budget", true, {"open", "ioError"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        startAfresh();
        std::shared_ptr<PixelBuffer> held;
        if (c.budgetSpent) held = image::holdPixels(PixelBuffer(image::kRemotePixelBudget / 4));
        auto loader = Loader::make();
        Events events;
        for (const char* type : {"open", "init", "complete", "ioError", "securityError"})
            loader->contentLoaderInfo()->addEventListener(type, fn([&events](Event& e) { events.push_back(e.type()); }));
        loader->load(URLRequest(server.url("/big.png")));
        Loop::instance().pump();  // the transfer starts
        ASSERT_TRUE(net::finishTransfers(10000));
        const size_t read = net::figures().mostBytesHeld;
        ASSERT_TRUE(marbek::testing::pumpUntil([&] { return events.size() == c.events.size(); }, 600,
                                               marbek::testing::kLoopbackWaitMs));
        EXPECT_EQ(events, c.events);
        if (c.budgetSpent) EXPECT_LT(read, size_t{64} << 10) << "read on after the refusal";
        else EXPECT_EQ(read, png.size());
    }
}

// A close or a second load abandons the running fetch there and then: the
// transfer is gone and nothing of it reaches the loader afterwards.
TEST_F(Loading, ACloseOrASecondLoadAbandonsTheRunningFetch) {
    {
        const auto png = image::encodePng(image::solid(5, 6, 0xFFFF0000));
        std::ofstream(app_.path() + "/pic.png", std::ios::binary).write(reinterpret_cast<const char*>(png.data()), png.size());
    }
    // The remote picture never comes while the test runs: only abandoning ends its fetch.
    std::mutex stallMutex;
    std::condition_variable stallCv;
    bool released = false;
    marbek::testing::LoopbackServer server;
    server.get("/stall.png", [&](const httplib::Request&, httplib::Response& res) {
        std::unique_lock<std::mutex> lock(stallMutex);
        stallCv.wait(lock, [&] { return released; });
        res.set_content("late", "image/png");
    });
    server.start();
    struct Release {
        std::mutex& m;
        std::condition_variable& cv;
        bool& released;
        ~Release() {
            {
                std::lock_guard<std::mutex> lock(m);
                released = true;
            }
            cv.notify_all();
        }
    } release{stallMutex, stallCv, released};  // before the server stops

    struct Case {
        const char* what;
        std::function<void(Loader&)> then;
        Events events;
        bool shows;
    };
    const Case cases[] = {
        {"closed", [](Loader& l) { l.close(); }, {}, false},
        {"loaded again", [](Loader& l) { l.load(URLRequest("pic.png")); }, {"open", "init", "complete"}, true},
    };
    size_t requests = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto loader = Loader::make();
        loader->load(URLRequest(server.url("/stall.png")));
        ++requests;
        ASSERT_TRUE(marbek::testing::pumpUntil([&] { return server.log().size() == requests; }, 600,
                                               marbek::testing::kLoopbackWaitMs));
        EXPECT_EQ(net::activeFetches(), 1u);
        const Events got = runLoad(loader, [&] { c.then(*loader); }, 20);
        EXPECT_EQ(got, c.events);
        EXPECT_EQ(net::activeFetches(), 0u) << "the remote fetch still runs";
        EXPECT_EQ(loader->content() != nullptr, c.shows);
    }
}

// Where a local library is read, by its header: a body the game cannot hold
// is refused from the header at once; a small or a stored body is read within
// the frame that brought it; a large deflated one (inflating it would hold a
// frame) is read on the background worker. The worker is held busy meanwhile,
// so a read sent there waits in its queue, named, while frames go on without
// an answer.
TEST_F(Loading, ALibraryIsReadWhereNoFrameWaitsForIt) {
    const uint32_t large = Loader::kLibraryInflateOnLoopBytes + (1u << 20);
    const auto largeFile = lib::write(marbek::testing::largeLibrary(large));
    ASSERT_TRUE(lib::bodyDeflated(largeFile.data(), largeFile.size()));
    ASSERT_LT(largeFile.size(), large / 16) << "the fixture should be small on disk";
    auto corrupt = largeFile;
    corrupt[12] ^= 1;  // the checksum, found wrong only after inflating
    const auto small = lib::write(marbek::testing::sampleLibrary());
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        bool onWorker;
        const char* last;    // the last event
        const char* reason;  // in the logged error
    };
    const Case cases[] = {
        {"small.swf", small, false, "complete", nullptr},
        {"huge.swf", marbek::testing::withDeclaredBody(small, 300u << 20), false, "ioError",
         "beyond the largest library the game can hold"},
        {"stored.swf", lib::write(marbek::testing::largeLibrary(large), lib::Body::Stored), false, "complete", nullptr},
        {"large.swf", largeFile, true, "complete", nullptr},
        {"corrupt.swf", corrupt, true, "ioError", "checksum mismatch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        startAfresh();
        std::ofstream(app_.path() + "/" + c.file, std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), std::streamsize(c.bytes.size()));
        marbek::testing::TraceCapture trace;
        std::promise<void> release;
        std::shared_future<void> released = release.get_future().share();
        background::run("held by the test", [released] {
            released.wait_for(std::chrono::seconds(30));
            return background::Answer();
        });
        auto loader = Loader::make();
        auto events = std::make_shared<Events>();
        for (const char* type : {"complete", "ioError"})
            loader->contentLoaderInfo()->addEventListener(type, fn([events](Event& e) { events->push_back(e.type()); }));
        loader->load(URLRequest(c.file));
        const std::string job = std::string(c.file) + " (reading)";
        auto queued = [&] {
            const auto pending = background::pending();
            return std::find(pending.begin(), pending.end(), job) != pending.end();
        };
        marbek::testing::pumpUntil([&] { return !events->empty() || queued(); }, 60);
        EXPECT_EQ(queued(), c.onWorker);
        if (c.onWorker) {
            marbek::testing::pumpFrames(30);
            EXPECT_TRUE(events->empty()) << "answered before the worker read it";
        }
        release.set_value();
        ASSERT_TRUE(background::waitIdle(30000));
        Loop::instance().pump();
        EXPECT_EQ(*events, Events{c.last});
        if (c.reason) {
            EXPECT_EQ(trace.count(c.file), 1u) << trace.text();
            EXPECT_TRUE(trace.contains(c.reason)) << trace.text();
            EXPECT_FALSE(loader->content());
        } else {
            EXPECT_TRUE(ApplicationDomain::currentDomain()->hasDefinition("GameView"));
            ASSERT_TRUE(loader->content());
        }
    }
}
