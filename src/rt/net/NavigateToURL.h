#pragma once
// Opens a web page in the desktop's browser. Only http and https URLs are
// opened, with the desktop's opener (xdg-open) started directly, without a
// shell, so nothing in a URL can run as a command. Every URL asked for is
// logged on standard error; any other scheme is logged and ignored.
//
// The browser is off with --no-browser, always off headless, and off by
// default when no display is set; then the URL is only logged.
#include <functional>
#include <string>
#include <vector>

#include "rt/net/URLRequest.h"

namespace rt {

void navigateToURL(const URLRequest& request, const std::string& window = "");

// Opens one of the game's own built-in store links (never a link from a
// remote list: those go through navigateToURL's http/https rule). A store
// scheme has no handler on the desktop, so its https page stands in
// ("itms-apps://host/p" opens "https://host/p"); a link with no such page is
// only logged. The line names the page, never its query (which carries the
// game's store id).
void openStoreLink(const std::string& url);

// True when navigateToURL may start the browser.
bool browserEnabled();
void setBrowserEnabled(bool enabled);
// Reads --no-browser and --headless from a command line (both switch it off).
void configureBrowserFromArgs(const std::vector<std::string>& args);
// Replaces the opener (tests); an empty function restores xdg-open.
void setUrlOpener(std::function<void(const std::string& url)> opener);

}  // namespace rt
