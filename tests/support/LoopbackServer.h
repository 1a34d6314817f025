#pragma once
// An HTTP server on 127.0.0.1 and a free port, answering on a thread of its
// own the routes a test gives it, and keeping the path of every request in
// order. Past `mostRequests` requests it answers 503, so that a fault that
// fetches in a loop ends the test rather than hanging it.
//
//   LoopbackServer server;
//   server.get("/hello", [](const httplib::Request&, httplib::Response& res) { res.set_content("hi", "text/plain"); });
//   server.start();
//   loader->load(rt::URLRequest(server.url("/hello")));
//   pumpUntil([&] { return done; }, 600, kLoopbackWaitMs);
//   EXPECT_EQ(server.log(), std::vector<std::string>{"/hello"});
//
// Each connection closes after its answer, so stop() never waits on an idle
// one; a route that blocks must be released before stop().
#include <httplib.h>

#include <cstddef>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace marbek::testing {

class LoopbackServer {
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit LoopbackServer(size_t mostRequests = 50);
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    // Routes (patterns as httplib takes them), given before start().
    LoopbackServer& get(const std::string& pattern, Handler handler);
    LoopbackServer& post(const std::string& pattern, Handler handler);

    // Binds a free port and starts answering; answers once the server accepts.
    void start();
    // Stops answering and joins the thread (again: nothing).
    void stop();

    int port() const { return port_; }
    // The address of a path ("/x.png") on this server.
    std::string url(const std::string& path) const;
    // The paths asked for so far, in order (the ones answered 503 too).
    std::vector<std::string> log() const;

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    const size_t mostRequests_;
    mutable std::mutex mutex_;
    std::vector<std::string> log_;
};

}  // namespace marbek::testing
