/*
 * Creates the controls of the forms, each kind in one function that names, places and dresses the
 * control and returns it. Pictures are loaded by short name through imagePath, and the strip
 * controls also take the number of frames in their picture. Looks and focus are settled here, so a
 * change reaches every form that uses the function.
 */
#include "AddOnEffectWidgets.h"

#include "CDial.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPixmapMeter.h"
#include "CRadioButton.h"
#include "PixmapUtilities.h"

#include <QFont>
#include <QLabel>
#include <QPalette>

#include <algorithm>

namespace NS_AddOnEffectWidgets {

namespace {

constexpr int kEffectTextTable = -1;

void named(QObject* object, const char* objectName) {
    object->setObjectName(QString::fromLatin1(objectName));
}

} // namespace

QString imagePath(const char* name) {
    return QStringLiteral(":/img/k9rx_%1.png").arg(QLatin1String(name));
}

// Sets no picture; that is left to the caller. The label belongs to its parent, which deletes it.
QLabel* background(QWidget* parent, const char* objectName, const QRect& place) {
    auto* l = new QLabel(parent);
    named(l, objectName);
    l->setGeometry(place);
    l->setWordWrap(false);
    return l;
}

CDial* knob(QWidget* parent, const char* objectName, const QRect& place, const char* image, int frames,
            bool effectText) {
    auto* d = new CDial(parent, nullptr);
    named(d, objectName);
    d->setGeometry(place);
    d->setCombinedImage(NS_Utilities::loadPixmap(imagePath(image)));
    // The strips turn clockwise from their first frame, as the value rises.
    d->setnSubImages(frames);
    // A click gives the knob the keyboard focus, while the Tab key passes it by.
    d->setFocusPolicy(Qt::ClickFocus);
    // With effectText false the dial keeps the table id it was built with.
    if (effectText)
        d->setTableId(kEffectTextTable);
    return d;
}

CLabelDisplay* valueLabel(QWidget* parent, const char* objectName, const QRect& place, const QColor& window,
                          const QColor& text) {
    auto* l = new CLabelDisplay(parent, nullptr);
    named(l, objectName);
    l->setGeometry(place);
    l->setAlignment(Qt::AlignCenter);
    QFont f(QString::fromLatin1(kFontFamily));
    // A size in pixels does not change with the screen's DPI setting, just as the label's
    // rectangle does not.
    f.setPixelSize(kFontPixels);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::All, QPalette::WindowText, text);
    p.setColor(QPalette::All, QPalette::Window, window);
    l->setPalette(p);
    // The window colour shows only when the label fills its own background.
    l->setAutoFillBackground(true);
    return l;
}

COnOffButton* switchButton(QWidget* parent, const char* objectName, const QRect& place, const char* image,
                           int frames, bool checkable) {
    auto* b = new COnOffButton(parent, nullptr);
    named(b, objectName);
    b->setGeometry(place);
    // A checkable button holds its state after a click; any other springs back.
    b->setCheckable(checkable);
    b->setCombinedImage(NS_Utilities::loadPixmap(imagePath(image)));
    b->setnSubImages(frames);
    b->setFocusPolicy(Qt::NoFocus);
    b->setText(QString());
    return b;
}

CPixmapMeter* meter(QWidget* parent, const char* objectName, const QPoint& at, const char* image, int frames,
                    int tableId) {
    auto* m = new CPixmapMeter(parent, nullptr);
    named(m, objectName);
    const QPixmap strip = NS_Utilities::loadPixmap(imagePath(image));
    m->setCombinedImage(strip);
    m->setnSubImages(frames);
    m->setMeterTableId(tableId);
    // The frames lie one above the other: a strip of 20 by 300 pixels with 30 frames gives a meter
    // of 20 by 10. The max keeps a frame count of 0 from dividing by zero.
    m->setGeometry(QRect(at, QSize(strip.width(), strip.height() / std::max(1, frames))));
    m->setFocusPolicy(Qt::NoFocus);
    return m;
}

CRadioButton* modeButton(QWidget* parent, const char* objectName, const QRect& place, const char* stem) {
    auto* b = new CRadioButton(parent, nullptr);
    named(b, objectName);
    b->setGeometry(place);
    const QString s = QString::fromLatin1(stem);
    // The stem "abc" loads ":/img/k9rx_abcOff.png". The temporary byte array lives until the full
    // expression ends, so its pointer stays valid while imagePath reads it.
    b->setOffState(NS_Utilities::loadPixmap(imagePath((s + QStringLiteral("Off")).toLatin1().constData())));
    b->setTrackingState(
        NS_Utilities::loadPixmap(imagePath((s + QStringLiteral("Down")).toLatin1().constData())));
    b->setOnState(NS_Utilities::loadPixmap(imagePath((s + QStringLiteral("On")).toLatin1().constData())));
    b->setFocusPolicy(Qt::NoFocus);
    b->setText(QString());
    return b;
}

} // namespace NS_AddOnEffectWidgets
