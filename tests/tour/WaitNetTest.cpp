// A script's `wait net` against a server that takes the connection and never
// answers: the run does not hang on it but fails once the command's limit of
// real time is spent, naming the requests still awaited.
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>

#include "support/EndToEnd.h"

namespace marbek::testing {
namespace {

// A listening socket on 127.0.0.1 that never accepts: connections complete
// in its backlog and requests go unanswered.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || listen(fd_, 16) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return;
        base_ = "http://127.0.0.1:" + std::to_string(ntohs(a.sin_port));
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    const std::string& base() const { return base_; }

private:
    int fd_ = -1;
    std::string base_;
};

TEST(WaitNet, ARequestThatNeverEndsFailsTheScriptNamingIt) {
    SilentServer server;
    ASSERT_FALSE(server.base().empty());
    EndToEnd game;
    auto run = game.run("wait net 300\nshot after.png\nquit\n", {"--remote", server.base()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_TRUE(run.errHas("run.script:1: wait net: 3 requests still in flight after 300 ms of real time: ")) << run.err;
    EXPECT_TRUE(run.errHas(server.base() + "/mob/xml/1006/NewAdConfig.xml")) << run.err;
    EXPECT_EQ(run.missingShots.size(), 1u) << "nothing after the failed wait";
}

}  // namespace
}  // namespace marbek::testing
