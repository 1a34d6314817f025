// remote-server: a loopback stand-in for the maker's remote servers (the ad
// configuration, the campaign and more-games lists, campaign pictures and the
// statistics counter files), for demos and end-to-end tests.
//
//   remote-server [--root DIR] [--port N] [--max-requests N]
//
// Serves the files under DIR (default: the fixtures in the source tree) on
// 127.0.0.1 only, on port N (0 or none: a free port). The first line written
// to standard output is "listening on http://127.0.0.1:PORT"; then one line
// per request ("GET /path 200"). Runs of "/" in a path count as one, so the
// fallback configuration path "/mob//xml/..." finds the same file. In the
// .xml files the text "{BASE}" stands for the server's own address, so the
// lists can point at pictures on it whatever port it got. The counter files
// (dau.xml, interstitial.xml, banner.xml) are counted wherever they sit; GET
// /__counts answers the counts as "name count" lines. After --max-requests
// requests (default 10000) every further request gets 503, so a runaway
// client cannot keep it busy.
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

#ifndef MARBEK_REMOTE_FIXTURES
#define MARBEK_REMOTE_FIXTURES "assets/remote"
#endif

namespace {

httplib::Server* g_server = nullptr;

void stopOnSignal(int) {
    if (g_server) g_server->stop();
}

std::string collapseSlashes(const std::string& path) {
    std::string out;
    for (char c : path) {
        if (c == '/' && !out.empty() && out.back() == '/') continue;
        out += c;
    }
    return out;
}

std::string contentType(const fs::path& p) {
    const std::string ext = p.extension().string();
    if (ext == ".xml") return "text/xml; charset=utf-8";
    if (ext == ".png") return "image/png";
    if (ext == ".jpg" || ext == ".jpeg") return "image/jpeg";
    return "application/octet-stream";
}

bool isCounter(const std::string& name) { return name == "dau.xml" || name == "interstitial.xml" || name == "banner.xml"; }

}  // namespace

int main(int argc, char** argv) {
    std::string root = MARBEK_REMOTE_FIXTURES;
    int port = 0;
    long maxRequests = 10000;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::cerr << "remote-server: " << a << " needs a value\n";
                std::exit(2);
            }
            return argv[++i];
        };
        if (a == "--root") root = value();
        else if (a == "--port") port = std::stoi(value());
        else if (a == "--max-requests") maxRequests = std::stol(value());
        else {
            std::cerr << "usage: remote-server [--root DIR] [--port N] [--max-requests N]\n";
            return 2;
        }
    }
    std::error_code ec;
    const fs::path base = fs::weakly_canonical(root, ec);
    if (ec || !fs::is_directory(base)) {
        std::cerr << "remote-server: no fixtures folder at " << root << "\n";
        return 1;
    }

    httplib::Server server;
    std::mutex mutex;
    std::map<std::string, int> counts;
    std::atomic<long> served{0};
    std::string selfBase;

    server.set_keep_alive_max_count(1);
    server.set_pre_routing_handler([&](const httplib::Request&, httplib::Response& res) {
        if (++served > maxRequests) {
            res.status = 503;
            return httplib::Server::HandlerResponse::Handled;
        }
        return httplib::Server::HandlerResponse::Unhandled;
    });
    server.set_logger([&](const httplib::Request& req, const httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex);
        std::cout << req.method << " " << req.target << " " << res.status << std::endl;
    });
    server.Get("/__counts", [&](const httplib::Request&, httplib::Response& res) {
        std::ostringstream os;
        std::lock_guard<std::mutex> lock(mutex);
        for (const auto& [name, n] : counts) os << name << " " << n << "\n";
        res.set_content(os.str(), "text/plain");
    });
    server.Get(R"(/.*)", [&](const httplib::Request& req, httplib::Response& res) {
        const std::string path = collapseSlashes(req.path);
        // Requests are answered on several threads at once: each keeps its own
        // error code (the lookup of a missing file sets one on the way).
        std::error_code lookup;
        const fs::path file = fs::weakly_canonical(base / fs::path(path).relative_path(), lookup);
        // Only files inside the fixtures folder are served.
        const std::string inside = file.string();
        if (lookup || inside.compare(0, base.string().size(), base.string()) != 0 || !fs::is_regular_file(file)) {
            res.status = 404;
            res.set_content("not found", "text/plain");
            return;
        }
        const std::string name = file.filename().string();
        if (isCounter(name)) {
            std::lock_guard<std::mutex> lock(mutex);
            std::cout << "counter " << name << " " << ++counts[name] << std::endl;
        }
        std::ifstream in(file, std::ios::binary);
        std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (file.extension() == ".xml") {
            for (size_t pos = 0; (pos = body.find("{BASE}", pos)) != std::string::npos; pos += selfBase.size())
                body.replace(pos, 6, selfBase);
        }
        // Sent as they are, never compressed: the game accepts compressed
        // answers, and httplib would pack each text with brotli's best
        // quality, seconds of this server's time for a list of a megabyte;
        // several of those at once on a loaded machine outlast the game's
        // transfer limit before a byte is sent. (httplib leaves an answer
        // of a known length from a provider as it is.)
        if (body.empty()) {
            res.set_content(body, contentType(file));
            return;
        }
        auto whole = std::make_shared<const std::string>(std::move(body));
        res.set_content_provider(whole->size(), contentType(file),
                                 [whole](size_t offset, size_t length, httplib::DataSink& sink) {
                                     return sink.write(whole->data() + offset, std::min(length, whole->size() - offset));
                                 });
    });

    if (port > 0) {
        if (!server.bind_to_port("127.0.0.1", port)) {
            std::cerr << "remote-server: cannot listen on 127.0.0.1:" << port << "\n";
            return 1;
        }
    } else {
        port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            std::cerr << "remote-server: no free port on 127.0.0.1\n";
            return 1;
        }
    }
    selfBase = "http://127.0.0.1:" + std::to_string(port);
    std::cout << "listening on " << selfBase << std::endl;
    g_server = &server;
    std::signal(SIGINT, stopOnSignal);
    std::signal(SIGTERM, stopOnSignal);
    server.listen_after_bind();
    return 0;
}
