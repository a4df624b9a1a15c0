/*
 * Builds the child widgets of one strip and gives them their places, images, fonts and colours.
 * setupUi first dresses the strip itself, then creates the controls roughly from top to bottom,
 * with local helpers for the switches, spin boxes and knobs. Every control is a child of the
 * strip, or of a spin box on it, so Qt deletes it with the strip and the struct's pointers own
 * nothing. The attenuation dial and its label are connected to each other here; no other signals
 * are.
 */
#include "OutputPortStripForm.h"

#include "CDial.h"
#include "CLabelDisplay.h"
#include "CMeter.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CSpinBox.h"
#include "DisplayTables.h"
#include "PixmapUtilities.h"

#include <QLabel>
#include <QPalette>

namespace {

const QColor kStripWhite(255, 255, 255);
const QColor kStripBlack(0, 0, 0);
const QColor kNameBackground(51, 51, 51);
const char* const kStripFont = "Dewarden Dot Font 1";
constexpr int kStripPoints = 8;
constexpr int kSwitchFrames = 3;
// Has to match the number of frames in both knob images, whose file names end in 61.
constexpr int kKnobFrames = 61;
constexpr int kNameCharacters = 8;
constexpr int kMeterSelector = 6;
constexpr int kAttTable = -4;

// Sets three text roles and three fill roles alike, so the colours hold whichever of them a widget
// paints with. It works on a copy of the widget's palette, so the other roles stay as they were.
// Setting the fill here also overrides what a child would inherit from the strip, whose Window
// role is a pixmap.
void colours(QWidget* w, const QColor& text, const QColor& background) {
    QPalette p = w->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        p.setColor(role, text);
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Base, QPalette::Button})
        p.setColor(role, background);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

COnOffButton* stripSwitch(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* b = new COnOffButton(parent, nullptr);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    b->setCheckable(true);
    b->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    b->setnSubImages(kSwitchFrames);
    // Clicking a switch leaves the keyboard focus where it was, for example in the name editor.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// Returns the box and, through unit, the label inside it, so the caller can change the unit text
// later. Both boxes name that label unitLabel, so a lookup by name has to start from the box and
// not from the strip.
CSpinBox* delaySpinBox(QWidget* parent, const char* name, int y, QLabel*& unit) {
    auto* box = new CSpinBox(parent, nullptr);
    box->setObjectName(QString::fromLatin1(name));
    box->setGeometry(8, y, 94, 39);
    box->setLabelGeometry(QRect(2, 2, 53, 35));
    // The up button covers rows 2 to 17 and the down button rows 21 to 36, which leaves three rows
    // between them and fits the box height of 39.
    box->setUpButtonGeometry(QRect(71, 2, 21, 16));
    box->setDownButtonGeometry(QRect(71, 21, 21, 16));
    box->setUpButtonCombinedImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_outputport_up_arrow.png")));
    box->setDownButtonCombinedImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_outputport_down_arrow.png")));
    box->setEditFormat(QStringLiteral("%.2f"));
    colours(box, kStripWhite, kStripBlack);
    unit = new QLabel(box);
    unit->setObjectName(QStringLiteral("unitLabel"));
    unit->setGeometry(36, 29, 32, 8);
    unit->setFont(QFont(QString::fromLatin1(kStripFont), kStripPoints));
    unit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    colours(unit, kStripWhite, kStripBlack);
    // Has to follow colours, which turns the fill on. The unit lies over the lower right part of
    // the value's area, and a filled label would hide the digits beneath it.
    unit->setAutoFillBackground(false);
    return box;
}

CDial* knob(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* dial = new CDial(parent, nullptr);
    dial->setObjectName(QString::fromLatin1(name));
    dial->setGeometry(place);
    // A knob takes the focus when clicked, but the Tab key passes over it.
    dial->setFocusPolicy(Qt::ClickFocus);
    dial->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    dial->setnSubImages(kKnobFrames);
    return dial;
}

} // namespace

void Ui_OutputPortStrip::setupUi(QWidget* strip) {
    strip->setWindowTitle(QStringLiteral("OutputPortStrip"));
    // Qt repeats a pixmap brush over a larger area, so a strip bigger than its background picture
    // would show the picture tiled.
    strip->setFixedSize(kWidth, kHeight);
    strip->setFont(QFont(QString::fromLatin1(kStripFont), kStripPoints));
    QPalette p = strip->palette();
    p.setBrush(QPalette::Window,
               QBrush(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_outputPortStrip_bak.png"))));
    p.setColor(QPalette::WindowText, kStripWhite);
    strip->setPalette(p);
    strip->setAutoFillBackground(true);

    m_portNameLabel = new QLabel(strip);
    m_portNameLabel->setObjectName(QStringLiteral("m_portNameLabel"));
    m_portNameLabel->setGeometry(1, 1, 107, 22);
    m_portNameLabel->setFont(QFont(QStringLiteral("Dewarden Big Font"), kStripPoints));
    m_portNameLabel->setAlignment(Qt::AlignCenter);
    m_portNameLabel->setWordWrap(false);
    colours(m_portNameLabel, kStripWhite, kNameBackground);

    m_patchPopup = new CPopup(strip, nullptr);
    m_patchPopup->setObjectName(QStringLiteral("m_patchPopup"));
    m_patchPopup->setGeometry(27, 23, 55, 11);
    m_patchPopup->setColumnsCount(8);
    m_patchPopup->setLabelSize(QSize(52, 12));
    m_patchPopup->setCellSpacing(3);
    m_patchPopup->setTableId(NS_DisplayTables::kOutputSourceTable);
    m_patchPopup->setButtonTextColor(kStripWhite);
    m_patchPopup->setgroupMatchCnt(2);
    m_patchPopup->setGroupOverride(QStringLiteral("1;16;8;3"));
    colours(m_patchPopup, kStripWhite, kStripBlack);

    m_patchChNameEditor = new CNameEditor(strip, nullptr);
    m_patchChNameEditor->setObjectName(QStringLiteral("m_patchChNameEditor"));
    m_patchChNameEditor->setGeometry(27, 39, 55, 11);
    m_patchChNameEditor->setMaxLength(kNameCharacters);
    m_patchChNameEditor->setFrame(false);
    m_patchChNameEditor->setAlignment(Qt::AlignCenter);
    m_patchChNameEditor->setAcceptDrops(false);
    m_patchChNameEditor->setDragEnabled(false);
    m_patchChNameEditor->setFocusPolicy(Qt::StrongFocus);
    m_patchChNameEditor->setTrancateMode(CNameEditor::TruncateBoth);
    colours(m_patchChNameEditor, kStripWhite, kStripBlack);
    // Starts hidden, so it has to be shown explicitly once there is a name to edit.
    m_patchChNameEditor->hide();

    m_delayButton =
        stripSwitch(strip, "m_delayButton", QRect(30, 65, 48, 18), ":/img/k9rx_output_btn_delay.png");
    // The phase switch comes from the same helper without these two settings, so they belong here
    // and not in stripSwitch.
    m_delayButton->setInvertedLogic(true);
    m_delayButton->setImagesSwapped(true);

    m_delayTimeSpinBox1 = delaySpinBox(strip, "m_delayTimeSpinBox1", 89, m_unitLabel1);
    m_delayTimeDial = knob(strip, "m_delayTimeDial", QRect(62, 141, 31, 31),
                           ":/img/k9rx_outputPortStrip_knob_delay_61.png");
    // The starting range is that of an unsigned 16-bit value.
    m_delayTimeDial->setRange(0, 65535);
    m_delayTimeSpinBox2 = delaySpinBox(strip, "m_delayTimeSpinBox2", 184, m_unitLabel2);

    m_phaseButton =
        stripSwitch(strip, "m_phaseButton", QRect(54, 238, 48, 18), ":/img/k9rx_output_btn_phase.png");

    m_meter = new CMeter(strip, nullptr);
    m_meter->setObjectName(QStringLiteral("m_meter"));
    m_meter->setGeometry(9, 240, 6, 103);
    m_meter->setMeterImage(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_31b_lmt_on.png")));
    m_meter->setMeterBgndImage(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_31b_lmt_off.png")));
    m_meter->setMeterSelector(static_cast<CMeter::EMeterSelector>(kMeterSelector));

    m_attDial =
        knob(strip, "m_attDial", QRect(62, 297, 31, 31), ":/img/k9rx_outputPortStrip_knob_att_61.png");
    m_attDial->setTableId(kAttTable);

    m_attLabel = new CLabelDisplay(strip, nullptr);
    m_attLabel->setObjectName(QStringLiteral("m_attLabel"));
    m_attLabel->setGeometry(56, 333, 44, 11);
    m_attLabel->setEditable(true);
    // The dial sends its value as text to the label, and a value entered in the label goes back to
    // the dial through acceptNum. Qt drops both connections when either widget is deleted.
    QObject::connect(m_attDial, &CDial::textualValueChange, m_attLabel, &CLabelDisplay::setText);
    QObject::connect(m_attLabel, &CLabelDisplay::valueChanged, m_attDial, &CDial::acceptNum);
}
