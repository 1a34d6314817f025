#include "rt/net/NavigateToURL.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>

#include "rt/core/Trace.h"
#include "rt/core/Value.h"
#include "rt/net/Fetch.h"
#include "rt/system/Workers.h"

extern char** environ;

namespace rt {

namespace {

constexpr const char* kReaperQueue = "link opener";
std::mutex gMutex;
std::optional<bool> gEnabled;
std::function<void(const std::string&)> gOpener;

bool hasDisplay() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (w && *w);
}

void spawnOpener(const std::string& url) {
    pid_t pid;
    std::string prog = "xdg-open";
    std::vector<char*> argv = {prog.data(), const_cast<char*>(url.c_str()), nullptr};
    const int rc = posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        logError("navigateToURL: cannot start xdg-open for " + url);
        return;
    }
    // Reap the opener when it ends, without making the caller wait. At the
    // program's end the reaper stops looking; an opener still running is
    // then reaped by the system.
    Workers::instance().define({kReaperQueue, 1, Workers::AtStop::DropWaiting});
    Workers::instance().run(kReaperQueue, "reaping the opener of " + url, [pid] {
        while (waitpid(pid, nullptr, WNOHANG) == 0)
            if (Workers::instance().waitForStop(50)) break;
        return Workers::Answer();
    });
}

}  // namespace

bool browserEnabled() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gEnabled ? *gEnabled : hasDisplay();
}

void setBrowserEnabled(bool enabled) {
    std::lock_guard<std::mutex> lock(gMutex);
    gEnabled = enabled;
}

void configureBrowserFromArgs(const std::vector<std::string>& args) {
    for (const auto& a : args)
        if (a == "--no-browser" || a == "--headless") setBrowserEnabled(false);
}

void setUrlOpener(std::function<void(const std::string& url)> opener) {
    std::lock_guard<std::mutex> lock(gMutex);
    gOpener = std::move(opener);
}

namespace {

// A link's query may carry ids or tokens meant for the app it names (a
// store's review page takes the app's id there): log lines say where a link
// led, not what it carried.
std::string withoutQuery(const std::string& url) {
    const size_t query = url.find('?');
    return query == std::string::npos ? url : url.substr(0, query) + "?(query withheld)";
}

// Opens an http or https page with the desktop's opener, or logs it with the browser off.
void openPage(const char* what, const std::string& url, const std::string& shown) {
    if (url.find_first_of(std::string("\0\r\n", 3)) != std::string::npos) {
        logError(std::string(what) + ": ignored (control characters in the URL)");
        return;
    }
    const bool enabled = browserEnabled();
    logError(what + std::string(enabled ? ": " : " (browser off): ") + shown);
    if (!enabled) return;
    std::function<void(const std::string&)> opener;
    {
        std::lock_guard<std::mutex> lock(gMutex);
        opener = gOpener;
    }
    if (opener) opener(url);
    else spawnOpener(url);
}

}  // namespace

void navigateToURL(const URLRequest& request, const std::string& window) {
    const std::string url = net::fromURLRequest(request).url;
    if (net::classifyUrl(url) != net::UrlKind::Remote) {
        logError("navigateToURL: ignored (only http and https are opened): " + withoutQuery(url));
        return;
    }
    openPage("navigateToURL", url, url);
}

void openStoreLink(const std::string& url) {
    std::string page = url;
    for (const char* scheme : {"itms-apps://", "itms://"}) {
        if (asciiLower(url.substr(0, std::strlen(scheme))) == scheme) page = "https://" + url.substr(std::strlen(scheme));
    }
    if (net::classifyUrl(page) != net::UrlKind::Remote) {
        logError("openStoreLink: no handler on this system for " + withoutQuery(url));
        return;
    }
    openPage("openStoreLink", page, withoutQuery(page));
}

}  // namespace rt
