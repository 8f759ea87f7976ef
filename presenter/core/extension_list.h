#pragma once

// ListsExtension()
// Whether a driver's space-separated extension list (glGetString(GL_EXTENSIONS),
// glXQueryExtensionsString) names `name` as a whole word; a null list names nothing.
//   ListsExtension("GL_A GL_B", "GL_B") == true, ListsExtension("GL_AB", "GL_A") == false
bool ListsExtension(const char* extensions, const char* name);
