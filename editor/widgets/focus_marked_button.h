#pragma once

#include <QPushButton>

// TFocusMarkedButton
// A push button that draws a dashed frame inside its edge, in its caption colour, while it has
// the focus. The window's default button needs it: the style draws a default button's frame
// highlighted at all times, so the focus frame it would add shows nothing new.
class TFocusMarkedButton : public QPushButton {
public:
    using QPushButton::QPushButton;

protected:
    void paintEvent(QPaintEvent* event) override;
};
