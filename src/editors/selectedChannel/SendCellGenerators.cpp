/*
 * Builds the send cells: a frame with a number image, ON and PRE buttons, a level knob, its value
 * display and a name editor. Each createWidget override works out the cell number as index +
 * offset, picks the names, images and addresses of its kind and leaves the rest to buildCell. The
 * mix and matrix overrides then add a slash label at even indices. buildCell announces the frame
 * between making the controls and giving the buttons and the knob their addresses, so directly
 * connected listeners run before those are set.
 */
#include "SendCellGenerators.h"

#include "CDial.h"
#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "COnOffButton.h"
#include "PreButtonEventFilter.h"
#include "TNameObserver.h"

#include <QFrame>
#include <QPalette>

namespace {

constexpr int kSendLevelTable = 3;
constexpr int kSendKnobFrames = 61;
constexpr int kSendButtonFrames = 4; // on, off, pressed, disabled
constexpr int kSendNameCharacters = 8;
constexpr int kSendNameWords = 2;
// Mirrored mix cells: the odd one has its number at the right edge, its controls from x 0.
constexpr int kOddNumberX = 56;
// The number image is 11 wide at x 0, so the controls start one pixel after it.
constexpr int kEvenControlsX = 12;
const QColor kSendWhite(255, 255, 255);
const QColor kSendNameGrey(102, 102, 102);

QString cellName(const char* pattern, int n) {
    return QString::fromLatin1(pattern).arg(n);
}

// Four cells in a row share a strip: n = 4 takes entry 0 and n = 5 takes (5 - 1) / 4 = 1. The
// table reaches to 16, so count must not be larger. Outside 1 to count the name is empty, and
// buildCell then sets no knob image.
QString sendKnobImage(int n, int count) {
    if (n < 1 || n > count)
        return QString();
    static const char* const kImages[4] = {
        ":/img/k9rx_slch_knob_mix1_4_61.png", ":/img/k9rx_slch_knob_mix5_8_61.png",
        ":/img/k9rx_slch_knob_mix9_12_61.png", ":/img/k9rx_slch_knob_mix13_16_61.png"};
    return QString::fromLatin1(kImages[(n - 1) / 4]);
}

COnOffButton* sendButton(QWidget* cell, const QString& name, const QRect& place, const QPixmap& image) {
    auto* button = new COnOffButton(cell, nullptr);
    button->setObjectName(name);
    button->setGeometry(place);
    button->setCheckable(true);
    button->setHasDisableImage(true);
    button->setCombinedImage(image);
    button->setnSubImages(kSendButtonFrames);
    button->setFocusPolicy(Qt::NoFocus);
    button->setText(QString());
    return button;
}

// Sets the three colour groups so that the look does not change when the window is inactive or the
// widget disabled. The palette is a copy and takes effect only through setPalette.
void paintBrush(QWidget* w, QPalette::ColorRole role, const QBrush& brush) {
    QPalette p = w->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setBrush(group, role, brush);
    w->setPalette(p);
}

} // namespace

QFrame* SendCellGenerator::buildCell(QWidget* parent, const QPoint& position, int n, const CellNames& names,
                                     bool mirrored, const QString& numberImage, const QString& knobImage,
                                     const QString& nameAddress, const SendCellAddresses& addresses,
                                     bool preFilter, const std::function<void(QWidget*)>& announce) {
    auto* cell = new QFrame(parent);
    cell->setObjectName(cellName(names.frame, n));
    cell->setFrameShape(QFrame::NoFrame);
    cell->setFrameShadow(QFrame::Plain);
    cell->setLineWidth(0);
    cell->setGeometry(position.x(), position.y(), kCellWidth, kCellHeight);

    const bool odd = mirrored && n % 2 == 1;
    // One shift moves the buttons, knob, display and name together. In a mirrored layout cell 1
    // has its controls from x 0 and its number at 56, cell 2 its number at 0 and its controls from
    // 12, so the two numbers face each other.
    const int dx = odd ? 0 : kEvenControlsX;
    auto* number = new QFrame(cell);
    number->setObjectName(cellName(names.number, n));
    number->setFrameShape(QFrame::NoFrame);
    number->setFrameShadow(QFrame::Plain);
    number->setLineWidth(0);
    number->setGeometry(odd ? kOddNumberX : 0, 8, 11, 9);
    paintBrush(number, number->backgroundRole(), QBrush(image(numberImage)));
    // Without this the child frame would not paint its background brush, and the number image
    // would not show.
    number->setAutoFillBackground(true);

    COnOffButton* on = sendButton(cell, cellName("onButton_%1", n), QRect(dx + 31, 14, 46, 20),
                                  image(QStringLiteral(":/img/k9rx_slch_btn_on.png")));
    COnOffButton* pre = sendButton(cell, cellName("preButton_%1", n), QRect(dx + 31, 0, 46, 11),
                                   image(QStringLiteral(":/img/k9rx_slch_btn_pre.png")));
    if (preFilter) {
        // The filter copies the pointer to the form's notifier pointer, so setChannelNotifier has
        // to run before the cells are made. The slot lookup that follows avoids a failing
        // string-based connect when the form lacks the slot.
        auto* filter = new PreButtonEventFilter(pre, mChannelNotifier);
        // The group frame's parent is the form, which handles the menu's choices.
        if (parent && parent->parentWidget() &&
            parent->parentWidget()->metaObject()->indexOfSlot(
                "preButtonMenuItemSelected(int,COnOffButton*)") >= 0)
            connect(filter, SIGNAL(menuItemSelected(int, COnOffButton*)), parent->parentWidget(),
                    SLOT(preButtonMenuItemSelected(int, COnOffButton*)));
    }

    auto* knob = new CDial(cell, nullptr);
    knob->setObjectName(cellName(names.knob, n));
    knob->setGeometry(dx + 2, 1, 25, 25);
    knob->setTableId(kSendLevelTable);
    knob->setnSubImages(kSendKnobFrames);
    knob->setdisabledImageIndex(-1);
    knob->setDisableAutoHide(true);
    knob->setFocusPolicy(Qt::ClickFocus);

    auto* display = new CLabelDisplay(cell, nullptr);
    display->setObjectName(cellName(names.display, n));
    display->setGeometry(dx, 29, 55, 9);
    QPalette white = display->palette();
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        white.setColor(group, display->foregroundRole(), kSendWhite);
    display->setPalette(white);
    display->setcombinedImage(image(QStringLiteral(":/img/k9rx_slch_txtbox_l.png")));
    display->setEditable(true);
    display->setEditFormat(QStringLiteral("%.2f"));

    auto* name = new CNameEditor(cell, nullptr);
    name->setObjectName(cellName("chName_%1", n));
    name->setGeometry(dx, 39, 55, 9);
    QPalette grey = name->palette();
    // Without a group argument setColor covers all colour groups at once, so no loop is needed as
    // for the display.
    grey.setColor(QPalette::Text, kSendWhite);
    grey.setColor(QPalette::WindowText, kSendWhite);
    grey.setColor(QPalette::Base, kSendNameGrey);
    grey.setColor(QPalette::Window, kSendNameGrey);
    name->setPalette(grey);
    name->setAutoFillBackground(true);
    name->setFocusPolicy(Qt::StrongFocus);
    name->setAcceptDrops(false);
    name->setMaxLength(kSendNameCharacters);
    name->setFrame(false);
    name->setAlignment(Qt::AlignHCenter);
    name->setDragEnabled(false);
    name->setTrancateMode(CNameEditor::TruncateBoth);
    TNameObserver::CreateAndConnect(name, nameAddress, true, kSendNameWords, false);

    // A listener can find every control by its object name here; the buttons and the knob have no
    // address yet.
    announce(cell);

    on->setText(QString());
    on->setNamedAddress(addresses.on);
    pre->setText(QString());
    pre->setNamedAddress(addresses.pre);
    if (!knobImage.isEmpty())
        knob->setCombinedImage(image(knobImage));
    knob->setNamedAddress(addresses.level);
    display->setText(QString());
    // Together the two connections make a loop: the knob's text goes to the display, and a number
    // typed there returns to the knob through acceptNum.
    connect(knob, &CDial::textualValueChange, display, &CLabelDisplay::setText);
    connect(display, &CLabelDisplay::valueChanged, knob, &CDial::acceptNum);
    return cell;
}

matrixLayout::matrixLayout(QObject* parent) : SendCellGenerator(parent) {}

SendCellAddresses matrixLayout::addresses(int n) {
    // Chained arg calls fill the lowest marker left, in each place it occurs. Cell 3 with the
    // suffix On gives FEkInputToMix/kMix3On;10FE;0802kMixToMatrix/@kMatrix1On;03FE; where 02 is
    // the cell counted from 0.
    auto list = [n](const char* suffix) {
        return QStringLiteral("FEkInputToMix/kMix%1%2;10FE;08%3kMixToMatrix/@kMatrix1%2;03FE;")
            .arg(n)
            .arg(QLatin1String(suffix))
            .arg(QString::asprintf("%02X", (n - 1) & 0xFF));
    };
    return {list("On"), list("Pos"), list("Level")};
}

QWidget* matrixLayout::createWidget(QWidget* frame, QPoint& position, int index, int offset) {
    if (!frame)
        return nullptr;
    const int n = index + offset;
    static const CellNames kNames{"mixDialFrame_%1", "mixDialNumber_%1", "mixDial_%1", "mixDialDisplay_%1"};
    // Object names and images count cells from 1, the name address from 0 in two hex digits: cell
    // 16 reads 0fkNameMixModule.
    QFrame* cell = buildCell(
        frame, position, n, kNames, true, QStringLiteral(":/img/k9rx_slch_txt_ch%1.png").arg(n),
        sendKnobImage(index, mCount), QString::asprintf("%02xkNameMixModule/kNameShort1", (n - 1) & 0xFF),
        addresses(n), true, [this](QWidget* w) { emit mixDialCreated(w); });
    // The even cell is the right one of a pair. With a gap of 10 the label starts 3 + 5 = 8 pixels
    // left of the cell and 24 - 16 = 8 below its top.
    if (index % 2 == 0) {
        // In the gap left of the even cell, level with its number.
        QPoint point(position.x() - 3 - mHorizontalGap / 2, position.y() + kCellHeight / 2 - 16);
        if (QLabel* label = createPairButton(frame, n + 1, point))
            emit pairCreated(label);
    }
    return cell;
}

matrixLayoutMatrix::matrixLayoutMatrix(QObject* parent) : SendCellGenerator(parent) {}

SendCellAddresses matrixLayoutMatrix::addresses(int n) {
    auto list = [n](const char* suffix) {
        // Built first because one arg call then puts it into all three parts: cell 2 with Level
        // gives kMatrix2Level in each.
        const QString p = QStringLiteral("kMatrix%1%2").arg(n).arg(QLatin1String(suffix));
        return QStringLiteral("FEkInputToMatrix/%1;10FEkMixToMatrix/%1;08FE;03FEkStereoToMatrix/%1").arg(p);
    };
    return {list("On"), list("Pos"), list("Level")};
}

QWidget* matrixLayoutMatrix::createWidget(QWidget* frame, QPoint& position, int index, int offset) {
    // A null frame still gives a cell here, one without a parent that the caller must own; only
    // the pair label depends on the frame.
    const int n = index + offset;
    static const CellNames kNames{"matrixDialFrame_%1", "MatrixDialNumber_%1", "matrixDial_%1",
                                  "matrixDialDisplay_%1"};
    QFrame* cell = buildCell(
        frame, position, n, kNames, false, QStringLiteral(":/img/k9rx_slch_txt_ch%1.png").arg(n),
        sendKnobImage(index, mCount), QString::asprintf("%02xkNameMatrixModule/kNameShort1", (n - 1) & 0xFF),
        addresses(n), true, [this](QWidget* w) { emit matrixDialCreated(w); });
    // The y term is 24 - 47 = -23, so the label starts 23 pixels above this cell's top.
    if (frame && index % 2 == 0) {
        // Over the lower left corner of the odd cell above.
        QPoint point(position.x() + 3, position.y() + kCellHeight / 2 - 47);
        if (QLabel* label = createPairButton(frame, n + 1, point))
            emit pairCreated(label);
    }
    return cell;
}

matrixLayoutMatrixStMono::matrixLayoutMatrixStMono(QObject* parent) : SendCellGenerator(parent) {}

SendCellAddresses matrixLayoutMatrixStMono::addresses(int n) {
    auto list = [n](const char* suffix) {
        // The cell goes into the element index and not into the parameter name: cell 2 with On
        // ends in 0801kStereoToMatrix/@kMatrix1On.
        return QStringLiteral("FEkInputToMatrix;10FEkMixToMatrix;08%1kStereoToMatrix/@kMatrix1%2")
            .arg(QString::asprintf("%02X", (n - 1) & 0xFF))
            .arg(QLatin1String(suffix));
    };
    return {list("On"), list("Pos"), list("Level")};
}

QWidget* matrixLayoutMatrixStMono::createWidget(QWidget* frame, QPoint& position, int index, int offset) {
    const int n = index + offset;
    static const CellNames kNames{"matrixStMonoDialFrame_%1", "MatrixStMonoDialNumber_%1",
                                  "matrixStMonoDial_%1", "matrixStMonoDialDisplay_%1"};
    static const char* const kKnobs[3] = {":/img/k9rx_slch_knob_pan_61.png",
                                          ":/img/k9rx_slch_knob_pan_61.png",
                                          ":/img/k9rx_slch_knob_mono_yellow_61.png"};
    // The index counts from 1 and the table has three entries, so other values are turned into an
    // empty name before the lookup.
    const QString knob =
        index >= 1 && index <= 3 && index <= mCount ? QString::fromLatin1(kKnobs[index - 1]) : QString();
    // The false before the lambda leaves these PRE buttons without the context menu.
    return buildCell(frame, position, n, kNames, false,
                     QStringLiteral(":/img/k9rx_slch_txt_lrm_%1.png").arg(n), knob,
                     QString::asprintf("%02xkNameStereoOutModule/kNameShort1", (n - 1) & 0xFF), addresses(n),
                     false, [this](QWidget* w) { emit matrixStMonoDialCreated(w); });
}
