// A light desktop palette for the life of the object: the look that pop-ups must not take over.
#pragma once

#include <QApplication>
#include <QColor>
#include <QPalette>

namespace widgettest {

class LightDesktop {
public:
    LightDesktop() : mSaved(QApplication::palette()) {
        QApplication::setPalette(QPalette(QColor(239, 239, 239)));
    }
    ~LightDesktop() { QApplication::setPalette(mSaved); }
    LightDesktop(const LightDesktop&) = delete;
    LightDesktop& operator=(const LightDesktop&) = delete;

private:
    QPalette mSaved;
};

} // namespace widgettest
