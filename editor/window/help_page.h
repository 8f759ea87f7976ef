#pragma once

#include <string>

// HelpPageAddress()
// The address of the program's own help page, a file URL that works without a network.
//   HelpPageAddress() == "file://" + LocalDataFolder() + "lumacue-pro/help.html"
std::string HelpPageAddress();

// ProvideHelpPage()
// Writes the page to where HelpPageAddress() points, unless it is already there as it should
// be, in the user's language. A page that cannot be written is left to the opening, which reports
// the failure.
void ProvideHelpPage();

// The HTML of the help page, in English; translations hold it in the context "HelpPage".
extern const char* const kHelpPageHtml;
