#pragma once
// Opening a web or store link in the platform's browser. Links can come from the web
// (the cross-promotion feed), so they are checked first and started without a shell;
// a headless run only logs "open link: URL".
#include <string>
#include <string_view>

namespace eng {

// Why `url` may not be opened, or "" when it may: http or https with a host, or the
// store scheme; no leading "-", no whitespace or control characters.
std::string linkProblem(std::string_view url);

// Checks the link (a refused one is one warning line), then opens or logs it.
// True when the link was accepted.
bool openLink(std::string_view url);

// Off by default, so tests and headless runs never start a browser.
void setLinksOpenBrowser(bool open);

}  // namespace eng
