#pragma once

#include <QIcon>

// The program's icon: a dark screen of script lines with the red reading marker, at every size
// the desktop uses (16 to 256 pixels).
QIcon MakeAppIcon();
