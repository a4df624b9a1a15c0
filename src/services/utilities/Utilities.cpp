/*
 * Small helpers that keep no state between calls and can be used alone. The keyboard state and the
 * resource folder are asked of the current PlatformUi at each call, while pop-ups and fonts go
 * through Qt's own widgets.
 */
#include "Utilities.h"

#include "PlatformUi.h"

#include <QApplication>
#include <QThread>
#include <QWidget>

namespace NS_Utilities {

bool aborted(int code) {
    return code == kCancelled || code == kSyncCancelled;
}

bool cancelPopupWidgets() {
    // Without a QApplication there are no widgets, so no pop-up can be open and the answer is
    // true.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return true;
    if (mainThreadRunning()) {
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }
    return QApplication::activePopupWidget() == nullptr;
}

void milisecondDelay(long milliseconds) {
    if (milliseconds > 0)
        QThread::msleep(static_cast<unsigned long>(milliseconds));
}

int wideStrLen(const unsigned short* text) {
    if (!text)
        return 0;
    int length = 0;
    while (text[length])
        ++length;
    return length;
}

Qt::KeyboardModifiers modifierState() {
    return PlatformUi::current().keyboardModifiers() &
           (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
}

int adjustFontSizeForMac(int points) {
    // 10 points give 12.5 + 0.5 = 13; 9 points give 11.75, cut to 11.
    return static_cast<int>(static_cast<float>(points) * 1.25f + 0.5f);
}

void changeFontPointSize(QWidget* widget) {
    if (!widget)
        return;
    // A child that sets just part of its font, such as bold, takes its size from the parent. With
    // the parent scaled first, that child would grow twice.
    for (QObject* child : widget->children())
        if (child->isWidgetType())
            changeFontPointSize(static_cast<QWidget*>(child));
    if (!widget->testAttribute(Qt::WA_SetFont))
        return;
    QFont font = widget->font();
    if (font.pointSize() <= 0)
        return; // a font sized in pixels keeps its size
    font.setPointSize(adjustFontSizeForMac(font.pointSize()));
    widget->setFont(font);
}

QString moduleLocation(const QString*) {
    return PlatformUi::current().resourceFolder();
}

} // namespace NS_Utilities
