/*
 * Builds the widgets of one DCA strip and binds them to their parameters by named address. setupUi
 * lays a fixed-size frame into the strip, puts the controls at constant places inside it, calls
 * retranslateUi for the addresses and last joins the fader and its value label in both directions.
 * retranslateUi uses the pointers that setupUi fills, so it must not run before it.
 */
#include "Ui_CMasterDCA.h"

#include "BusStripParts.h"
#include "CFader.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"

#include <QFrame>
#include <QGridLayout>

namespace NSDCAStrip {

// "btn_cue" gives ":/img/k9rx_dca_btn_cue.png". The path is looked up in the Qt resources at run
// time, so a misspelt name still compiles.
QString imagePath(const char* name) {
    return QStringLiteral(":/img/k9rx_dca_") + QLatin1String(name) + QStringLiteral(".png");
}

} // namespace NSDCAStrip

namespace {

// Places from the top: CUE and ON, the fader with its dot, the mark, number, value and name.
const QRect kDcaCuePlace(5, 3, 43, 11);
const QRect kDcaOnPlace(5, 17, 43, 11);
const QRect kDcaFaderPlace(20, 31, 14, 120);
const QRect kDcaNominalPlace(37, 64, 5, 5);
const QRect kDcaRecallSafePlace(23, 153, 7, 9);
const QRect kDcaTitlePlace(8, 163, 38, 12);
const QRect kDcaValuePlace(1, 177, 52, 11);
// The name row ends at 189 + 13 = 202, one pixel short of the strip's 203, so a row above can grow
// only if others shrink.
const QRect kDcaNamePlace(1, 189, 52, 13);

} // namespace

void Ui_CMasterDCA::setupUi(QWidget* strip) {
    // A name the caller has already given the strip is kept.
    if (strip->objectName().isEmpty())
        strip->setObjectName(QStringLiteral("CMasterDCA"));
    strip->setFont(NSBusStrip::stripFont());
    gridLayout = new QGridLayout(strip);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    frame190 = NSBusStrip::section(strip, "frame190",
                                   QRect(0, 0, NSDCAStrip::kStripWidth, NSDCAStrip::kStripHeight));
    frame190->setFixedSize(NSDCAStrip::kStripWidth, NSDCAStrip::kStripHeight);
    gridLayout->addWidget(frame190, 0, 0);
    frmMain = NSBusStrip::section(frame190, "frmMain",
                                  QRect(0, 0, NSDCAStrip::kStripWidth, NSDCAStrip::kStripHeight));

    onofCue = NSBusStrip::switchButton(frmMain, "onofCue", kDcaCuePlace, NSDCAStrip::imagePath("btn_cue"));
    onofOn = NSBusStrip::switchButton(frmMain, "onofOn", kDcaOnPlace, NSDCAStrip::imagePath("btn_on"));
    // The button is bound to a mute parameter, so its logic is turned round: mute set means ON is
    // unlit.
    onofOn->setInvertedLogic(true);
    fadFader = NSBusStrip::placed<CFader>(frmMain, "fadFader", kDcaFaderPlace);
    fadFader->setThumbImage(NS_Utilities::loadPixmap(NSDCAStrip::imagePath("fdr_knob")));
    fadFader->setPixmap(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_dca_bak_fdr_track.png")));
    fadFader->setFlipValues(true);
    fadFader->setTableId(3);
    fadFader->setFocusPolicy(Qt::ClickFocus);
    NominalDisplay =
        NSBusStrip::mark(frmMain, "NominalDisplay", kDcaNominalPlace, NSDCAStrip::imagePath("led_dot"));
    NominalDisplay->setBooleanLogic(true);
    // The dot has the same address as the fader and compares that value with the nominal level, so
    // the two addresses must change together.
    NominalDisplay->setCmpValue(NSDCAStrip::kNominalLevel);
    RecallSafePixmap =
        NSBusStrip::mark(frmMain, "RecallSafePixmap", kDcaRecallSafePlace, NSDCAStrip::imagePath("txt_r"));
    hotTitle = NSBusStrip::placed<CHotspotLabel>(frmMain, "hotTitle", kDcaTitlePlace);
    hotTitle->setAlignment(Qt::AlignCenter);
    lblFader = NSBusStrip::placed<CLabelDisplay>(frmMain, "lblFader", kDcaValuePlace);
    lblFader->setEditable(true);
    lblFader->setEditFormat(QStringLiteral("%.2f"));
    edName = NSBusStrip::placed<CNameEditor>(frmMain, "edName", kDcaNamePlace);
    edName->setMaxLength(8);
    edName->setFrame(false);
    edName->setAlignment(Qt::AlignCenter);
    edName->setFocusPolicy(Qt::StrongFocus);
    edName->setAcceptDrops(false);
    edName->setDragEnabled(false);
    edName->setTrancateMode(CNameEditor::TruncateBoth);

    retranslateUi(strip);

    // The fader sends its value as text to the label, and a number typed into the label goes back
    // to the fader. These string-based connections are checked only at run time.
    QObject::connect(fadFader, SIGNAL(textualValueChange(QString)), lblFader, SLOT(setText(QString)));
    QObject::connect(lblFader, SIGNAL(valueChanged(double)), fadFader, SLOT(acceptNum(double)));
}

void Ui_CMasterDCA::retranslateUi(QWidget*) {
    NominalDisplay->setNamedAddress(QStringLiteral("FEkDCAFader/kFader"));
    onofCue->setNamedAddress(QStringLiteral("FEkSetupCueDCA/kCueOn"));
    onofOn->setNamedAddress(QStringLiteral("FEkDCAMute/kDCAMuteOn"));
    fadFader->setNamedAddress(QStringLiteral("FEkDCAFader/kFader"));
}
