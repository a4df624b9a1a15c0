/*
 * Builds one rack strip: setupUi creates every widget at a fixed pixel place and stores its
 * pointer in the Ui_GEQEffectRack fields, while the small helpers before it give each kind of
 * widget a common look. The strip holds the number picture and a stack of four pages; the pages
 * hold the module pictures and patch boxes, and these in turn hold the pop-ups, labels, switches
 * and meters. A container must therefore exist before anything is placed in it, and child
 * coordinates count from its corner. Only the mount pop-up gets a memory address here, so the
 * other controls have to be bound elsewhere.
 */
#include "GEQEffectRackForm.h"

#include "CMeter.h"
#include "COnOffButton.h"
#include "CPixmapSwitcher.h"
#include "CPopup.h"
#include "FittedFont.h"
#include "PixmapUtilities.h"
#include "RackPatchPopups.h"

#include <QLabel>
#include <QStackedWidget>

namespace {

const char* const kRackFont = "Dewarden Dot Font 1";
constexpr int kRackPoints = 8;
// Measured from the left edge of a stack page, not of the strip: a 67 pixel box, a 1 pixel gap and
// a 9 pixel arrow come before the module, and 67 + 1 + 9 = 77.
constexpr int kModuleX = 77;
// The right side follows from this width: the module ends at 77 + 302 = 379, the arrow at 388 and
// the 67 pixel output box at 455, which is exactly the page width. Changing it means changing the
// stack's width and the strip's width too.
constexpr int kModuleWidth = 302;
constexpr int kStripHeight = 61;
constexpr int kWideBox = 67;
constexpr int kSmallBoxWidth = 54;
constexpr int kSmallBoxHeight = 31;
// The y of the lower half's pop-ups. The halves are 30 pixels apart, one less than this, because
// the upper half starts at y 1.
constexpr int kLowerHalf = 31;
const QColor kPatchText(255, 255, 255);
const QColor kPatchBackground(102, 102, 102);

// The patch boxes are narrow: a condensed face keeps the longest source names ("INS MTRX8") at a
// readable height instead of shrinking them to a few pixels.
QFont patchFont(const QString& longest, const QSize& room) {
    QFont font(QString::fromLatin1(kRackFont), kRackPoints);
    // Stretch and weight are set before the fit, so that the size is chosen for the face that is
    // really drawn.
    font.setStretch(QFont::Condensed);
    font.setWeight(QFont::DemiBold);
    return FittedFont::fit(font, longest, room);
}

// The name is only the middle of the resource path: "txt_a" gives ":/img/k9rx_rack_txt_a.png".
QPixmap rackImage(const char* name) {
    return NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_rack_%1.png").arg(QLatin1String(name)));
}

// The frame count has to match the number of pictures in the combined image; 1 stands for a plain
// picture. The result is often used as a container as well, with other widgets as its children.
CPixmapSwitcher* switcher(QWidget* parent, const QString& name, const QRect& place, const char* image,
                          int frames) {
    auto* s = new CPixmapSwitcher(parent, nullptr);
    s->setObjectName(name);
    s->setGeometry(place);
    s->setCombinedImage(rackImage(image));
    s->setnSubImages(frames);
    return s;
}

COnOffButton* onOff(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* b = new COnOffButton(parent, nullptr);
    b->setObjectName(QString::fromLatin1(name));
    b->setGeometry(place);
    b->setCheckable(true);
    b->setCombinedImage(rackImage(image));
    b->setnSubImages(3);
    // Clicking a switch leaves the keyboard focus where it was.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// All meters are 4 by 31 pixels, so callers choose only the position, relative to the module
// picture they lie on.
CMeter* meter(QWidget* parent, const char* name, int x, int y) {
    auto* m = new CMeter(parent, nullptr);
    m->setObjectName(QString::fromLatin1(name));
    m->setGeometry(x, y, 4, 31);
    // The selector is given by its value, not by an enumerator's name, so it depends on the
    // numbering of EMeterSelector.
    m->setMeterSelector(static_cast<CMeter::EMeterSelector>(3));
    m->setMeterImage(rackImage("lmt_on"));
    m->setMeterBgndImage(rackImage("lmt_off"));
    m->setFont(QFont(QString::fromLatin1(kRackFont), kRackPoints));
    return m;
}

// The direction picks both the table and the grouping of the list, so it must agree with the box
// the pop-up is placed in.
CPopup* patchPopup(QWidget* box, const QString& name, int x, int y, NSRackPatch::IODirection direction) {
    auto* p = new CPopup(box, nullptr);
    p->setObjectName(name);
    p->setGeometry(x, y, 47, 15);
    // Fitted to 45 by 13, one pixel less on each side than the 47 by 15 button.
    p->setFont(patchFont(QStringLiteral("INS MTRX8"), QSize(45, 13)));
    p->setCheckable(false);
    p->setColumnsCount(8);
    p->setLabelSize(QSize(55, 11));
    p->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    p->setButtonTextColor(kPatchText);
    p->setBackgroundColor(kPatchBackground);
    p->setTableId(direction == NSRackPatch::kInputSide ? NSRackPatch::kInputTable
                                                       : NSRackPatch::kOutputTable);
    p->setGroupOverride(NSRackPatch::formGroupOverride(direction));
    return p;
}

// Uses the same width, colours and fitted font as patchPopup, so that the label placed directly
// below a pop-up reads as one field with it.
QLabel* patchLabel(QWidget* box, const QString& name, int x, int y) {
    auto* l = new QLabel(box);
    l->setObjectName(name);
    l->setGeometry(x, y, 47, 14);
    l->setWordWrap(false);
    // Without this QLabel guesses the format, and a name that looks like markup would be rendered
    // as rich text.
    l->setTextFormat(Qt::PlainText);
    l->setFont(patchFont(QStringLiteral("INS MTRX8"), QSize(45, 13)));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, kPatchText);
    pal.setColor(QPalette::Window, kPatchBackground);
    l->setPalette(pal);
    // A child widget does not paint its Window colour by itself; without this the grey set above
    // would not show.
    l->setAutoFillBackground(true);
    return l;
}

CPixmapSwitcher* arrow(QWidget* parent, const QString& name, int x, int y) {
    return switcher(parent, name, QRect(x, y, 9, 29), "bak_arrow_right", 1);
}

// One module page: background, arrows and patch boxes. Two-half pages carry letter images beside
// each half on the side away from the module.
struct PageParts {
    // Plain pointers to the two boxes of a page. The page is their parent, so the struct can be
    // copied and dropped freely.
    CPixmapSwitcher* inBox;
    CPixmapSwitcher* outBox;
};

// Makes the boxes, letters and arrows for both halves but no pop-ups or labels; the caller adds
// those to the two boxes it gets back. Object names join the suffix and the side, so "flex15GEQ"
// with "a" gives "pixmapSwitcherArrowL_flex15GEQ_a".
PageParts twoHalfBoxes(QWidget* page, const QString& suffix, const char* upperLetter, const char* lowerLetter,
                       const QString& upperSide, const QString& lowerSide) {
    PageParts parts{};
    parts.inBox = switcher(page, QStringLiteral("pixmapSwitcherInputPatch_") + suffix,
                           QRect(0, 0, kWideBox, kStripHeight), "bak_textbox_l_w", 1);
    parts.outBox =
        switcher(page, QStringLiteral("pixmapSwitcherOutputPatch_") + suffix,
                 QRect(kModuleX + kModuleWidth + 9, 0, kWideBox, kStripHeight), "bak_textbox_r_w", 1);
    const char* letters[2] = {upperLetter, lowerLetter};
    const QString sides[2] = {upperSide, lowerSide};
    for (int half = 0; half < 2; ++half) {
        // Gives 1 for the upper half and 1 + 30 = 31 for the lower. The 29 pixel pictures then end
        // at 30 and 60, inside the 61 pixel strip.
        const int y = 1 + half * (kLowerHalf - 1);
        // The input letter takes x 2 to 14, left of the pop-ups at 16. In the output box it starts
        // at 67 - 14 = 53, right of pop-ups that run from 4 to 51.
        switcher(parts.inBox,
                 QStringLiteral("pixmapSwitcherInputPatch_") + suffix + QLatin1Char('_') + sides[half],
                 QRect(2, y, 12, 29), letters[half], 1);
        switcher(parts.outBox,
                 QStringLiteral("pixmapSwitcherOutputPatch_") + suffix + QLatin1Char('_') + sides[half],
                 QRect(kWideBox - 14, y, 12, 29), letters[half], 1);
        // The arrows belong to the page, not to a box, because they lie in the gap between box and
        // module, and a child is clipped to its parent.
        arrow(page, QStringLiteral("pixmapSwitcherArrowL_") + suffix + QLatin1Char('_') + sides[half],
              kWideBox + 1, y);
        arrow(page, QStringLiteral("pixmapSwitcherArrowR_") + suffix + QLatin1Char('_') + sides[half],
              kModuleX + kModuleWidth, y);
    }
    return parts;
}

} // namespace

// Meant to run once on an empty strip; before it the pointers are null, and a second run would
// replace them with a second set of widgets.
void Ui_GEQEffectRack::setupUi(QWidget* strip) {
    using NSRackPatch::kInputSide;
    using NSRackPatch::kOutputSide;
    strip->setObjectName(QStringLiteral("GEQEffectRack"));
    strip->setWindowTitle(QStringLiteral("GEQEffectRack"));
    // Everything is placed by absolute coordinates, so the size must not change. The numbers
    // repeat GEQEffectRack::kWidth and kHeight and have to stay equal to them.
    strip->setFixedSize(513, kStripHeight);

    // Eight frames, one for each of GEQEffectRack::kRacks.
    pixmapSwitcherRack =
        switcher(strip, QStringLiteral("pixmapSwitcherRack"), QRect(0, 0, 54, kStripHeight), "txt_rack", 8);
    popupMountModule = new CPopup(pixmapSwitcherRack, nullptr);
    popupMountModule->setObjectName(QStringLiteral("popupMountModule"));
    popupMountModule->setGeometry(4, 31, 45, 26);
    popupMountModule->setFont(QFont(QString::fromLatin1(kRackFont), kRackPoints));
    popupMountModule->setCheckable(false);
    popupMountModule->setUseTrackingImage(true);
    popupMountModule->setUndoEnable(false);
    popupMountModule->setCombinedImage(rackImage("btn_rack_select"));
    popupMountModule->setnSubImages(1);
    popupMountModule->setnImageCategories(5);
    popupMountModule->setLabelSize(QSize(56, 16));
    // setupUi is not told a rack number, so this address is the same in every strip it builds;
    // code that knows the rack has to set the address for it.
    popupMountModule->setNamedAddress(QStringLiteral("05kRackMount/kRackMountType"));
    // The entries stand in the same order as the stack pages below: BLANK is 0, 31bandGEQ 1,
    // Flex15GEQ 2 and EFFECT 3. Reorder both together.
    popupMountModule->setLabels(QStringLiteral("BLANK;31bandGEQ;Flex15GEQ;EFFECT"));

    widgetStackModuleImage = new QStackedWidget(strip);
    widgetStackModuleImage->setObjectName(QStringLiteral("widgetStackModuleImage"));
    // The stack starts 4 pixels after the 54 pixel number picture and ends at 58 + 455 = 513, the
    // strip's right edge.
    widgetStackModuleImage->setGeometry(58, 0, 455, kStripHeight);
    widgetStackModuleImage->setFrameShape(QFrame::NoFrame);
    widgetStackModuleImage->setFrameShadow(QFrame::Plain);
    const char* pageNames[4] = {"moduleImageBlank", "moduleImage31GEQ", "moduleImageFlex15GEQ",
                                "moduleImageEffect"};
    QWidget* pages[4];
    // addWidget appends, so array position and stack index are the same. The first page added
    // becomes the current one, which makes the blank page show until another is chosen.
    for (int i = 0; i < 4; ++i) {
        pages[i] = new QWidget(widgetStackModuleImage);
        pages[i]->setObjectName(QString::fromLatin1(pageNames[i]));
        widgetStackModuleImage->addWidget(pages[i]);
    }
    moduleImageBlank = pages[0];
    moduleImage31GEQ = pages[1];
    moduleImageFlex15GEQ = pages[2];
    moduleImageEffect = pages[3];
    const QRect module(kModuleX, 0, kModuleWidth, kStripHeight);
    pixmapSwitcherBlank =
        switcher(moduleImageBlank, QStringLiteral("pixmapSwitcherBlank"), module, "bak_blank", 2);

    // 31-band: single boxes centred on the strip.
    pixmapSwitcher_31GEQ =
        switcher(moduleImage31GEQ, QStringLiteral("pixmapSwitcher_31GEQ"), module, "bak_31_geq", 2);
    // (61 - 31) / 2 = 15, so the small box covers y 15 to 46. Its x below is 67 - 54 = 13, which
    // ends it at 67 like the wide boxes, and so the arrow fits both kinds of page.
    const int smallY = (kStripHeight - kSmallBoxHeight) / 2;
    pixmapSwitcherInputPatch_31GEQ = switcher(
        moduleImage31GEQ, QStringLiteral("pixmapSwitcherInputPatch_31GEQ"),
        QRect(kWideBox - kSmallBoxWidth, smallY, kSmallBoxWidth, kSmallBoxHeight), "bak_textbox_s", 1);
    pixmapSwitcherOutputPatch_31GEQ = switcher(
        moduleImage31GEQ, QStringLiteral("pixmapSwitcherOutputPatch_31GEQ"),
        QRect(kModuleX + kModuleWidth + 9, smallY, kSmallBoxWidth, kSmallBoxHeight), "bak_textbox_s", 1);
    arrow(moduleImage31GEQ, QStringLiteral("pixmapSwitcherArrowL_31GEQ"), kWideBox + 1,
          (kStripHeight - 29) / 2);
    arrow(moduleImage31GEQ, QStringLiteral("pixmapSwitcherArrowR_31GEQ"), kModuleX + kModuleWidth,
          (kStripHeight - 29) / 2);
    // Inside a box the pop-up takes y 1 to 16 and its label 16 to 30. The lower halves of the
    // other pages repeat this 30 pixels down, at 31 and 46.
    popupInputPatch_31GEQ =
        patchPopup(pixmapSwitcherInputPatch_31GEQ, QStringLiteral("popupInputPatch_31GEQ"), 3, 1, kInputSide);
    labelInputPatch_31GEQ =
        patchLabel(pixmapSwitcherInputPatch_31GEQ, QStringLiteral("labelInputPatch_31GEQ"), 3, 16);
    popupOutputPatch_31GEQ = patchPopup(pixmapSwitcherOutputPatch_31GEQ,
                                        QStringLiteral("popupOutputPatch_31GEQ"), 3, 1, kOutputSide);
    labelOutputPatch_31GEQ =
        patchLabel(pixmapSwitcherOutputPatch_31GEQ, QStringLiteral("labelOutputPatch_31GEQ"), 3, 16);
    onOff_31GEQ = onOff(pixmapSwitcher_31GEQ, "onOff_31GEQ", QRect(278, 22, 17, 17), "btn_on_s");
    meter31GEQIn = meter(pixmapSwitcher_31GEQ, "meter31GEQIn", 260, 15);
    meter31GEQOut = meter(pixmapSwitcher_31GEQ, "meter31GEQOut", 267, 15);

    // Flex 15: side A above, side B below.
    pixmapSwitcher_flex15GEQ = switcher(moduleImageFlex15GEQ, QStringLiteral("pixmapSwitcher_flex15GEQ"),
                                        module, "bak_flex_15_geq", 4);
    // Has to come before the pop-ups and labels of this page, which take the returned boxes as
    // their parents.
    PageParts flex = twoHalfBoxes(moduleImageFlex15GEQ, QStringLiteral("flex15GEQ"), "txt_a", "txt_b",
                                  QStringLiteral("a"), QStringLiteral("b"));
    pixmapSwitcherInputPatch_flex15GEQ = flex.inBox;
    pixmapSwitcherOutputPatch_flex15GEQ = flex.outBox;
    popupInputPatch_flex15GEQ_a =
        patchPopup(flex.inBox, QStringLiteral("popupInputPatch_flex15GEQ_a"), 16, 1, kInputSide);
    labelInputPatch_flex15GEQ_a =
        patchLabel(flex.inBox, QStringLiteral("labelInputPatch_flex15GEQ_a"), 16, 16);
    popupInputPatch_flex15GEQ_b =
        patchPopup(flex.inBox, QStringLiteral("popupInputPatch_flex15GEQ_b"), 16, kLowerHalf, kInputSide);
    labelInputPatch_flex15GEQ_b =
        patchLabel(flex.inBox, QStringLiteral("labelInputPatch_flex15GEQ_b"), 16, 46);
    popupOutputPatch_flex15GEQ_a =
        patchPopup(flex.outBox, QStringLiteral("popupOutputPatch_flex15GEQ_a"), 4, 1, kOutputSide);
    labelOutputPatch_flex15GEQ_a =
        patchLabel(flex.outBox, QStringLiteral("labelOutputPatch_flex15GEQ_a"), 4, 16);
    popupOutputPatch_flex15GEQ_b =
        patchPopup(flex.outBox, QStringLiteral("popupOutputPatch_flex15GEQ_b"), 4, kLowerHalf, kOutputSide);
    labelOutputPatch_flex15GEQ_b =
        patchLabel(flex.outBox, QStringLiteral("labelOutputPatch_flex15GEQ_b"), 4, 46);
    onOff_flex15GEQ_a =
        onOff(pixmapSwitcher_flex15GEQ, "onOff_flex15GEQ_a", QRect(278, 7, 17, 17), "btn_on_s");
    onOff_flex15GEQ_b =
        onOff(pixmapSwitcher_flex15GEQ, "onOff_flex15GEQ_b", QRect(278, 37, 17, 17), "btn_on_s");
    // Two 31 pixel meters need 62 rows and the strip has 61, so the pairs start 30 apart and share
    // row 30.
    meterFlex15GEQIn_a = meter(pixmapSwitcher_flex15GEQ, "meterFlex15GEQIn_a", 260, 0);
    meterFlex15GEQOut_a = meter(pixmapSwitcher_flex15GEQ, "meterFlex15GEQOut_a", 267, 0);
    meterFlex15GEQIn_b = meter(pixmapSwitcher_flex15GEQ, "meterFlex15GEQIn_b", 260, 30);
    meterFlex15GEQOut_b = meter(pixmapSwitcher_flex15GEQ, "meterFlex15GEQOut_b", 267, 30);

    // Effect: L above, R below.
    pixmapSwitcher_effect =
        switcher(moduleImageEffect, QStringLiteral("pixmapSwitcher_effect"), module, "bak_effect_geq", 2);
    PageParts fx = twoHalfBoxes(moduleImageEffect, QStringLiteral("effect"), "txt_l", "txt_r",
                                QStringLiteral("l"), QStringLiteral("r"));
    pixmapSwitcherInputPatch_effect = fx.inBox;
    pixmapSwitcherOutputPatch_effect = fx.outBox;
    popupInputPatch_effect_l =
        patchPopup(fx.inBox, QStringLiteral("popupInputPatch_effect_l"), 16, 1, kInputSide);
    labelInputPatch_effect_l = patchLabel(fx.inBox, QStringLiteral("labelInputPatch_effect_l"), 16, 16);
    popupInputPatch_effect_r =
        patchPopup(fx.inBox, QStringLiteral("popupInputPatch_effect_r"), 16, kLowerHalf, kInputSide);
    labelInputPatch_effect_r = patchLabel(fx.inBox, QStringLiteral("labelInputPatch_effect_r"), 16, 46);
    popupOutputPatch_effect_l =
        patchPopup(fx.outBox, QStringLiteral("popupOutputPatch_effect_l"), 4, 1, kOutputSide);
    labelOutputPatch_effect_l = patchLabel(fx.outBox, QStringLiteral("labelOutputPatch_effect_l"), 4, 16);
    popupOutputPatch_effect_r =
        patchPopup(fx.outBox, QStringLiteral("popupOutputPatch_effect_r"), 4, kLowerHalf, kOutputSide);
    labelOutputPatch_effect_r = patchLabel(fx.outBox, QStringLiteral("labelOutputPatch_effect_r"), 4, 46);

    // The 68 icons lie in one combined image; adding an icon to it means raising this count as
    // well.
    pixmapSwitcher_effect_image =
        switcher(pixmapSwitcher_effect, QStringLiteral("pixmapSwitcher_effect_image"), QRect(8, 13, 58, 35),
                 "icon_bitmap", 68);
    // Fitted once to sixteen of the widest letter and used for both labels; 119 by 7 leaves one
    // pixel on each side of their 121 by 9.
    const QFont small = FittedFont::fit(QFont(QString::fromLatin1(kRackFont), kRackPoints),
                                        QStringLiteral("WWWWWWWWWWWWWWWW"), QSize(119, 7));
    labelEffectType = new QLabel(pixmapSwitcher_effect);
    labelEffectType->setObjectName(QStringLiteral("labelEffectType"));
    labelEffectType->setGeometry(74, 13, 121, 9);
    labelEffectTitle = new QLabel(pixmapSwitcher_effect);
    labelEffectTitle->setObjectName(QStringLiteral("labelEffectTitle"));
    labelEffectTitle->setGeometry(74, 26, 121, 9);
    for (QLabel* l : {labelEffectType, labelEffectTitle}) {
        l->setFont(small);
        l->setFrameShape(QFrame::Box);
        l->setFrameShadow(QFrame::Plain);
        // With width 0 the Box frame draws nothing and takes no room, and QLabel's automatic
        // indent stays 0, so the text starts right at the label's edge.
        l->setLineWidth(0);
        l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(false);
    }
    // Only starting texts, shown until the type and title of a real effect are set.
    labelEffectType->setText(QStringLiteral("TYPE"));
    labelEffectTitle->setText(QStringLiteral("TITLE"));
    onOff_effect = onOff(pixmapSwitcher_effect, "onOff_effect", QRect(74, 39, 37, 17), "btn_bypass_s");
    meterEffectIn_l = meter(pixmapSwitcher_effect, "meterEffectIn_l", 246, 15);
    meterEffectIn_r = meter(pixmapSwitcher_effect, "meterEffectIn_r", 252, 15);
    meterEffectOut_l = meter(pixmapSwitcher_effect, "meterEffectOut_l", 267, 15);
    meterEffectOut_r = meter(pixmapSwitcher_effect, "meterEffectOut_r", 273, 15);
}
