#pragma once

#include <QAbstractScrollArea>
#include <QMargins>

// SetViewportMargins()
// A scroll area keeps its viewport margins to itself and its subclasses; the text control is a
// plain QTextEdit. A member pointer named through a subclass is a well-defined way in. The notes
// above and below the text each set their own edge and leave the other's.
struct ViewportMargins : QAbstractScrollArea {
    static void Set(QAbstractScrollArea* area, const QMargins& margins) {
        const auto set = static_cast<void (QAbstractScrollArea::*)(const QMargins&)>(
            &ViewportMargins::setViewportMargins);
        (area->*set)(margins);
    }
    static QMargins Get(const QAbstractScrollArea* area) {
        const auto get = static_cast<QMargins (QAbstractScrollArea::*)() const>(
            &ViewportMargins::viewportMargins);
        return (area->*get)();
    }
    static void SetTop(QAbstractScrollArea* area, int top) {
        QMargins margins = Get(area);
        margins.setTop(top);
        Set(area, margins);
    }
    static void SetBottom(QAbstractScrollArea* area, int bottom) {
        QMargins margins = Get(area);
        margins.setBottom(bottom);
        Set(area, margins);
    }
};
