/*
 * Lays out the window's fixed controls by hand at pixel positions, without layouts. The tab widget
 * fills most of the window and holds one base frame, which carries the delay unit bar on top and
 * the strip container below. Because that frame is not made per tab, the same controls serve each
 * tab, and the window rebinds the strips when the tab changes. The struct keeps plain pointers;
 * the widgets belong to their Qt parents.
 */
#include "OutputPortForm.h"

#include "CDWTabWidget.h"
#include "COnOffButton.h"
#include "FittedFont.h"
#include "OutputPortTabs.h"
#include "PixmapUtilities.h"

#include <QFrame>
#include <QLabel>
#include <QPalette>
#include <QTabBar>

namespace {

const QColor kPortWhite(255, 255, 255);
const QColor kPortGrey(102, 102, 102);
const QColor kPortDark(51, 51, 51);
const QColor kPortBlack(0, 0, 0);
const QColor kContainerText(151, 151, 151);
const char* const kPortFont = "Dewarden Dot Font 1";
constexpr int kPortPoints = 8;
constexpr int kTabWidth = 76;
constexpr int kBottomMargin = 7;
constexpr int kUnitFrames = 3;
const char* const kUnitAddress = "00kSetupDelayFunc/kDelayFuncUnit";

// Qt paints a child's Window brush only when automatic filling is on, so setting the palette alone
// would leave the background of the parent showing.
void fill(QWidget* w, const QBrush& background) {
    QPalette p = w->palette();
    p.setBrush(QPalette::Window, background);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QFrame* frame(QWidget* parent, const char* name, const QRect& place) {
    auto* f = new QFrame(parent);
    f->setObjectName(QString::fromLatin1(name));
    f->setGeometry(place);
    f->setFrameShape(QFrame::NoFrame);
    return f;
}

// The unit buttons share one address and differ in their clip value, 1 to 4. They take no keyboard
// focus, so a click on a unit leaves the focus where it was, and undo is turned off for them.
COnOffButton* unitButton(QWidget* parent, const char* name, int x, int clip, const char* image) {
    auto* b = new COnOffButton(parent, nullptr);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(x, 11, 48, 18);
    b->setCheckable(true);
    b->setBoolClipValue(clip);
    b->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    b->setnSubImages(kUnitFrames);
    b->setFocusPolicy(Qt::NoFocus);
    b->setUndoEnable(false);
    b->setNamedAddress(QString::fromLatin1(kUnitAddress));
    return b;
}

// The text holds its own line break, so word wrap stays off and the label keeps to two lines.
QLabel* speedLabel(QWidget* parent, const char* name, int x, const QString& text) {
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(x, 0, 38, 38);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setWordWrap(false);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, kPortWhite);
    p.setColor(QPalette::Window, kPortGrey);
    l->setPalette(p);
    return l;
}

} // namespace

void Ui_OutputPort::setupUi(QWidget* window) {
    window->setWindowTitle(QStringLiteral("Output Port"));
    // The child positions are absolute, so the window must not be resized.
    window->setFixedSize(kWidth, kHeight);
    window->setFont(QFont(QString::fromLatin1(kPortFont), kPortPoints));
    fill(window, kPortGrey);

    m_tabWidget = new CDWTabWidget(window, nullptr);
    m_tabWidget->setObjectName(QStringLiteral("m_tabWidget"));
    // Leaves 7 pixels free on the right (891 - 8 - 876) and at the bottom (461 - 12 - 442); the
    // bottom margin set below is the same 7.
    m_tabWidget->setGeometry(8, 12, 876, 442);
    m_tabWidget->setMinimumSize(876, 442);
    m_tabWidget->setTabWidth(kTabWidth);
    m_tabWidget->setEnblFontColor(kPortWhite);
    m_tabWidget->setDisablFontColor(kPortGrey);
    m_tabWidget->setTabBGColour(kPortGrey);
    m_tabWidget->setDisablTabColor(kPortBlack);
    m_tabWidget->setAnchor(false);
    m_tabWidget->setAnchorMarginBottom(kBottomMargin);
    m_tabWidget->setWidgetStackAnchor(false);
    fill(m_tabWidget, kPortDark);
    // Titles for model 0 stand in until postInitialize knows the real model and replaces them.
    m_tabWidget->setTitleString(NSOutputPort::tabTitleString(0));
    // The bar draws its own fixed-width tabs; the toolkit's scroll arrows would only cover them.
    for (QTabBar* bar : m_tabWidget->findChildren<QTabBar*>())
        bar->setUsesScrollButtons(false);

    m_base = frame(m_tabWidget, "m_base", QRect(5, 26, 865, 411));
    fill(m_base, kPortDark);

    // Ends flush with the base frame's right edge: 433 + 432 = 865.
    m_delayScaleFrame = frame(m_base, "m_delayScaleFrame", QRect(433, 7, 432, 38));
    fill(m_delayScaleFrame,
         QBrush(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_babk_delayscale.png"))));

    // Buttons and labels repeat every 89 pixels: the button at 104 is 48 wide, its label at 155 is
    // 38 wide and ends at 193, where the next button starts. A control that changes width shifts
    // the rest of the row.
    m_delayScaleMeterButton =
        unitButton(m_delayScaleFrame, "m_delayScaleMeterButton", 104, 1, ":/img/k9rx_output_btn_meter.png");
    m_meterLabel = speedLabel(m_delayScaleFrame, "m_meterLabel", 155, QStringLiteral("343.59\n m/s"));
    m_delayScaleFeetButton =
        unitButton(m_delayScaleFrame, "m_delayScaleFeetButton", 193, 2, ":/img/k9rx_output_btn_feet.png");
    m_feetLabel = speedLabel(m_delayScaleFrame, "m_feetLabel", 244, QStringLiteral("1127.26\n ft/s"));
    m_delayScaleSampleButton =
        unitButton(m_delayScaleFrame, "m_delayScaleSampleButton", 282, 3, ":/img/k9rx_output_btn_sample.png");
    m_sampleLabel = speedLabel(m_delayScaleFrame, "m_sampleLabel", 333, QStringLiteral(" Fs=\n48kHz"));
    m_delayScaleMsecButton =
        unitButton(m_delayScaleFrame, "m_delayScaleMsecButton", 371, 4, ":/img/k9rx_output_btn_msec.png");

    // One size for the three figures, small enough for the widest line of each.
    QFont figures = window->font();
    // Each pass starts from the font the previous one returned, so the result takes account of all
    // four texts. The box of 36 by 17 allows two lines within a label of 38 by 38.
    for (const char* widest : {"1127.26", "343.59", "88.2kHz", "44.1kHz"})
        figures = FittedFont::fit(figures, QString::fromLatin1(widest), QSize(36, 17));
    for (QLabel* label : {m_meterLabel, m_feetLabel, m_sampleLabel})
        label->setFont(figures);

    m_stripContainer = frame(m_base, "m_stripContainer", QRect(0, 57, 865, 352));
    m_stripContainer->setFrameShape(QFrame::Box);
    m_stripContainer->setFrameShadow(QFrame::Plain);
    QPalette p = m_stripContainer->palette();
    // A plain box frame is drawn in the WindowText colour, so this sets the border's colour.
    p.setColor(QPalette::WindowText, kContainerText);
    p.setBrush(QPalette::Window, QBrush(NS_Utilities::loadPixmap(
                                     QStringLiteral(":/img/k9rx_outputPortStripContainer_bak.png"))));
    m_stripContainer->setPalette(p);
    m_stripContainer->setAutoFillBackground(true);
}
