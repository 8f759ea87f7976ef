#pragma once

#include <QLineEdit>
#include <QSpinBox>
#include <functional>

// TSpinEdit
// A spin edit that tells when the user changed its value: by typing, by the arrow keys, the
// arrow buttons or the wheel. Values set by the program (setValue) are not reported.
class TSpinEdit : public QSpinBox {
public:
    explicit TSpinEdit(QWidget* parent = nullptr) : QSpinBox(parent) {
        connect(lineEdit(), &QLineEdit::textEdited, this, [this] { ReportUserChange(); });
    }

    std::function<void()> onUserChange;

    void stepBy(int steps) override {
        const int before = value();
        QSpinBox::stepBy(steps);
        if (value() != before) ReportUserChange();
    }

private:
    void ReportUserChange() {
        if (onUserChange) onUserChange();
    }
};
