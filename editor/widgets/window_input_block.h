#pragma once

#include <QObject>

class QWidget;

// WindowInputBlock
// While it lives, no mouse button, wheel, key or drop reaches `window` or any control in it:
// the window is shown as it is, but nothing the user does in it acts. Other windows (an error
// box, for one) are not touched. It is a child of `window` and goes with it.
class WindowInputBlock final : public QObject {
public:
    explicit WindowInputBlock(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_window;
};
