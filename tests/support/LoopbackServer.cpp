/*
 * Wraps an httplib server on 127.0.0.1. Routes are added before start(), which binds a free port
 * and runs the accept loop on its own thread; stop() ends it. A pre-routing hook logs every path
 * under a mutex, since it runs on the server's threads while log() is read from the test's.
 */
#include "support/LoopbackServer.h"

#include <stdexcept>

namespace marbek::testing {

LoopbackServer::LoopbackServer(size_t mostRequests) : mostRequests_(mostRequests) {
    // One request per connection, so no idle keep-alive connection holds stop() up.
    server_.set_keep_alive_max_count(1);
    server_.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        std::lock_guard<std::mutex> lock(mutex_);
        log_.push_back(req.path);
        // With mostRequests at 50, the 51st request and every later one get 503 but are still
        // logged.
        if (log_.size() > mostRequests_) {
            res.status = 503;
            return httplib::Server::HandlerResponse::Handled;
        }
        // Unhandled passes the request on to the matching route.
        return httplib::Server::HandlerResponse::Unhandled;
    });
}

LoopbackServer::~LoopbackServer() { stop(); }

LoopbackServer& LoopbackServer::get(const std::string& pattern, Handler handler) {
    server_.Get(pattern, std::move(handler));
    return *this;
}

LoopbackServer& LoopbackServer::post(const std::string& pattern, Handler handler) {
    server_.Post(pattern, std::move(handler));
    return *this;
}

void LoopbackServer::start() {
    port_ = server_.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("the loopback server found no free port");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    // The socket already takes connections; wait for the accept loop so that
    // stop() always finds it running.
    for (long i = 0; i < 100000000 && !server_.is_running(); ++i) std::this_thread::yield();
    if (!server_.is_running()) {
        stop();
        throw std::runtime_error("the loopback server did not start");
    }
}

void LoopbackServer::stop() {
    // Not started or already stopped: there is nothing to join.
    if (!thread_.joinable()) return;
    server_.stop();
    thread_.join();
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
}

std::vector<std::string> LoopbackServer::log() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return log_;
}

}  // namespace marbek::testing
