#pragma once

// LoadFontConfiguration()
// Reads the system's font configuration (fontconfig's files and caches) into the process, as
// Qt does when it makes the first window. Qt then finds it loaded. Safe on any thread, and
// harmless when it is already loaded.
void LoadFontConfiguration();
