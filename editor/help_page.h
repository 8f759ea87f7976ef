#pragma once

#include <string>

// HelpPageAddress()
// The address of the program's own help page, a file URL that works without a network. The
// page is written out beside the user's data on first use (and again when missing or out of
// date); when it cannot be written the address is returned all the same, so that opening it
// fails where the failure is reported.
//   HelpPageAddress() == "file://" + LocalDataFolder() + "lumacue-pro/help.html"
std::string HelpPageAddress();

// The HTML of the help page.
extern const char* const kHelpPageHtml;
