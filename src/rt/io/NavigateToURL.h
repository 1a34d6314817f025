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

#include "rt/io/URLRequest.h"

namespace rt {

void navigateToURL(const URLRequest& request, const std::string& window = "");

// True when navigateToURL may start the browser.
bool browserEnabled();
void setBrowserEnabled(bool enabled);
// Reads --no-browser and --headless from a command line (both switch it off).
void configureBrowserFromArgs(const std::vector<std::string>& args);
// Replaces the opener (tests); an empty function restores xdg-open.
void setUrlOpener(std::function<void(const std::string& url)> opener);

}  // namespace rt
