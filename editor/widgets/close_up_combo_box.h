#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <functional>

// TCloseUpComboBox
// A pick-only list that also tells when its drop-down closes, whether or not an item was
// chosen: the toolbar applies itself again on every close.
class TCloseUpComboBox : public QComboBox {
public:
    using QComboBox::QComboBox;

    std::function<void()> onCloseUp;

    void hidePopup() override {
        const bool wasOpen = view()->isVisible();
        QComboBox::hidePopup();
        if (wasOpen && onCloseUp) onCloseUp();
    }
};
