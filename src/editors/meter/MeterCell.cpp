/*
 * Builds the child widgets of one meter cell from its Parts and finds the fader readout again
 * later. makeCell gives each cell a level meter, then adds the overload meter and the readout only
 * when Parts asks for them. Creation order becomes child order, so a further CMeter has to be made
 * after these two.
 */
#include "MeterCell.h"

#include "CMeter.h"
#include "CTextSlider.h"
#include "PixmapUtilities.h"

#include <QFrame>

namespace NSMeterCell {

namespace {

// Both pairs of roles are set, WindowText with Window and Text with Base, so the colours hold
// whichever pair the widget paints with.
void paint(QWidget* widget, const QColor& text, const QColor& background, bool fill) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::WindowText, text);
    pal.setColor(QPalette::Text, text);
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::Base, background);
    widget->setPalette(pal);
    widget->setAutoFillBackground(fill);
}

CMeter* makeMeter(QWidget* cell, const QRect& place, const char* lit, const char* unlit) {
    auto* meter = new CMeter(cell);
    meter->setMeterImage(NS_Utilities::loadPixmap(QString::fromLatin1(lit)));
    meter->setMeterBgndImage(NS_Utilities::loadPixmap(QString::fromLatin1(unlit)));
    // The meter takes its image's size; the cell's place wins (the input sigma meter is taller).
    meter->setFixedSize(place.size());
    meter->move(place.topLeft());
    return meter;
}

} // namespace

QFrame* makeCell(QWidget* parent, int x, int y, const Parts& parts) {
    auto* cell = new QFrame(parent);
    cell->setFrameShape(QFrame::NoFrame);
    cell->setLineWidth(0);
    cell->setGeometry(x, y, kWidth, kHeight);
    makeMeter(cell, kLevelMeter, ":/img/k9rx_metr_lmt_on.png", ":/img/k9rx_metr_lmt_off.png");
    if (!parts.sigmaAndReadout)
        return cell;
    // The sigma meter starts at y 1. At the input height of 10 it covers rows 1 to 10 and lies
    // over the top two rows of the level meter, which starts at 9; at the output height of 3 it
    // ends at row 3.
    CMeter* sigma = makeMeter(cell, QRect(kLevelMeter.x(), 1, kLevelMeter.width(), parts.sigmaHeight),
                              ":/img/k9rx_metr_lmt_sigma_on.png", ":/img/k9rx_metr_lmt_sigma_off.png");
    sigma->setMeterSelector(CMeter::eOverload);
    auto* readout = new CTextSlider(cell);
    readout->setGeometry(kReadout);
    paint(readout, Qt::white, Qt::black, parts.readoutFilled);
    return cell;
}

CTextSlider* readoutOf(QWidget* cell) {
    // A null cell fails the cast as well and gives null.
    if (!qobject_cast<QFrame*>(cell))
        return nullptr;
    return cell->findChild<CTextSlider*>(QString(), Qt::FindDirectChildrenOnly);
}

} // namespace NSMeterCell
