/*
 * Builds the widgets common to both meter pages from a table of names and addresses. setupUi nests
 * the page, a container in a grid layout and a base frame of fixed geometry, then puts the
 * peak-hold button and the metering-point pop-up on the base and paints the background last. The
 * form object only keeps pointers; the widgets belong to their Qt parents and go with the page.
 */
#include "MeterPageForm.h"

#include "COnOffButton.h"
#include "CPopup.h"
#include "PixmapUtilities.h"

#include <QFrame>
#include <QGridLayout>

// The extern declarations in the header give these const pointers external linkage. They are
// initialised at compile time, so a static table in another source, such as kOutputNames, can read
// them during start-up.
const char* const kMeterInputBackground = ":/img/k9rx_metr_bak_input.png";
const char* const kMeterInput32Background = ":/img/k9rx_metr_bak_input_32.png";
const char* const kMeterOutputBackground = ":/img/k9rx_metr_bak_output.png";

namespace {

const char* const kFontFamily = "Dewarden Dot Font 1";
// One address for both pages, so their two buttons stand for the same setting.
const char* const kPeakHoldAddress = "00kSetupMeterSetup/kMeterSetupPeakHold";
const char* const kPeakHoldImage = ":/img/k9rx_metr_btn_peakhold.png";
constexpr int kPeakHoldFrames = 3;
const QRect kPeakHoldPlace(328, 33, 63, 13);
const QRect kPointPlace(222, 29, 84, 18);
constexpr int kFormPoints = 8;

} // namespace

void MeterPageForm::setupUi(QWidget* page, const MeterPageNames& names) {
    page->setObjectName(QString::fromLatin1(names.page));
    page->resize(names.pageWidth, kMeterPageHeight);
    QFont pageFont = page->font();
    pageFont.setFamily(QString::fromLatin1(kFontFamily));
    page->setFont(pageFont);
    page->setWindowTitle(QStringLiteral("METER"));

    auto* grid = new QGridLayout(page);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    container = new QWidget(page);
    container->setObjectName(QString::fromLatin1(names.container));
    grid->addWidget(container, 0, 0);

    QFont formFont(QString::fromLatin1(kFontFamily), kFormPoints);
    base = new QFrame(container);
    base->setObjectName(QString::fromLatin1(names.base));
    // The base is placed by hand and is in no layout, so it keeps its 940 by 515 when the page is
    // resized; only the container follows the page.
    base->setGeometry(0, 0, kMeterBaseWidth, kMeterBaseHeight);
    // The background image is the whole look: no frame drawn over it.
    base->setFrameShape(QFrame::NoFrame);
    base->setLineWidth(0);
    base->setFont(formFont);

    peakHold = new COnOffButton(base, names.peakHold);
    peakHold->setGeometry(kPeakHoldPlace);
    peakHold->setFocusPolicy(Qt::NoFocus);
    peakHold->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(kPeakHoldImage)));
    peakHold->setnSubImages(kPeakHoldFrames);
    // The address is fixed here, while the pop-up's address and labels below come from names, as
    // each page has its own metering point.
    peakHold->setNamedAddress(QString::fromLatin1(kPeakHoldAddress));

    point = new CPopup(base, names.popup);
    point->setGeometry(kPointPlace);
    point->setFont(formFont);
    point->setColumnsCount(1);
    point->setLabelSize(kPointPlace.size());
    point->setTableId(-1);
    point->setButtonTextColor(Qt::white);
    point->setNamedAddress(QString::fromLatin1(names.pointAddress));
    point->setLabels(QString::fromLatin1(names.pointLabels));
    // Starting from the pop-up's present palette keeps the white button text set above; a fresh
    // palette would lose it.
    QPalette black = point->palette();
    black.setColor(QPalette::Window, Qt::black);
    black.setColor(QPalette::Button, Qt::black);
    point->setPalette(black);
    point->setAutoFillBackground(true);

    setBackground(QString::fromLatin1(names.background));
}

// Needs the base frame, so it may be called only after setupUi; it can be called again to change
// the image. Without the auto-fill the Window brush would not be painted on a plain frame.
void MeterPageForm::setBackground(const QString& path) {
    QPalette pal = base->palette();
    pal.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(path)));
    base->setPalette(pal);
    base->setAutoFillBackground(true);
}
