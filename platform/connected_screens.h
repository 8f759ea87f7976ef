#pragma once

#include <vector>

#include "platform/output_screen.h"

// ConnectedScreens()
// The screens the desktop has now, primary first, with their names, positions and sizes in
// device pixels. Needs the application object.
std::vector<OutputScreen> ConnectedScreens();
