#pragma once

#include <QIcon>

// The program's icon: a page of script lines under a reading marker, drawn at each size.
QIcon MakeAppIcon();
