#pragma once

class QWidget;

// KeepWheelForFocusedFields()
// The mouse wheel over a list or spin edit of `window` that does not have the keyboard focus
// goes on to what holds the field (a scroll area scrolls) instead of changing its value: a
// pointer that passes over a field on its way must not change a setting or recolour the text.
// A field with the focus takes the wheel as usual; the wheel alone no longer gives it the focus.
void KeepWheelForFocusedFields(QWidget& window);
