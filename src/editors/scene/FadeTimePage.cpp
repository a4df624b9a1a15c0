/*
 * Builds the fade time page in code and gives its switches, dial and text field the named
 * addresses of the parameters they stand for. The channel and bus switches sit in one frame per
 * kind, and once a frame is complete its switches are numbered from 0 in a button group. The set
 * and clear buttons go through bulk, which asks sideButtons for the switches of one side and sets
 * them all. Apart from the inputs, the channel switches have no member pointers and are reached
 * through these groups.
 */
#include "FadeTimePage.h"

#include "CDial.h"
#include "COnOffButton.h"
#include "CTextSlider.h"
#include "IMemAPI.h"
#include "PixmapUtilities.h"
#include "UndoEdit.h"

#include <QButtonGroup>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>

namespace {

constexpr int kFadeSwitchWidth = 39;
constexpr int kFadeSwitchHeight = 13;
constexpr int kFadeRowPitch = 28;
constexpr int kFadePerRow = 16;
constexpr int kFadeTimeMax = 600;

// Columns are 41 pixels apart, with 2 more after every fourth: column 3 is at 123, column 4 at 166
// and column 15 at 621. With the switch width of 39 the last ends at 660, inside the 661 pixel
// input frame.
int fadeColumnX(int c) {
    return 41 * c + 2 * (c / 4);
}

// The channel counts from 0 and becomes two upper-case hex digits, so input 48 (channel 47) gives
// 2FkInputFadeTime/kFadeLevelOn. Upper-casing is applied before the element is appended, as the
// element has to keep its mixed case.
QString fadeAddress(int channel, const char* element) {
    return QStringLiteral("%1").arg(channel, 2, 16, QLatin1Char('0')).toUpper() +
           QString::fromLatin1(element) + QStringLiteral("/kFadeLevelOn");
}

QFrame* fadeGroupFrame(QWidget* parent, const char* name, const QRect& place) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    frame->setFrameShape(QFrame::NoFrame);
    return frame;
}

COnOffButton* fadeSwitch(QWidget* parent, const QString& name, int column, int y, const QString& image,
                         const QString& address) {
    auto* b = new COnOffButton(parent, name.toLatin1().constData());
    b->setGeometry(fadeColumnX(column), y, kFadeSwitchWidth, kFadeSwitchHeight);
    b->setFocusPolicy(Qt::NoFocus);
    b->setText(QString());
    b->setCombinedImage(NS_Utilities::loadPixmap(image));
    b->setnSubImages(3);
    b->setNamedAddress(address);
    return b;
}

COnOffButton* bulkButton(QWidget* parent, const char* name, const QPoint& at, const char* image) {
    auto* b = new COnOffButton(parent, name);
    b->setGeometry(QRect(at, QSize(63, 13)));
    b->setFixedSize(63, 13);
    // Not checkable, unlike the fade switches: it acts on a click and holds no state.
    b->setCheckable(false);
    b->setOnStateTrigger(COnOffButton::buttonRelease);
    b->setFocusPolicy(Qt::NoFocus);
    b->setText(QString());
    b->setCombinedImage(NS_Utilities::loadPixmap(QString::fromLatin1(image)));
    b->setnSubImages(2);
    return b;
}

// Numbers the switches of a frame in the order findChildren returns them, which is the order they
// were created in. Ids run from 0 without gaps, and sideButtons relies on that.
QButtonGroup* groupOf(QObject* owner, QWidget* frame) {
    auto* group = new QButtonGroup(owner);
    // Button groups are exclusive by default, which would allow just one switch of the group to be
    // on.
    group->setExclusive(false);
    int id = 0;
    for (COnOffButton* b : frame->findChildren<COnOffButton*>())
        group->addButton(b, id++);
    return group;
}

} // namespace

FadeTimePage::FadeTimePage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("FadeTime"));
    auto* gridLayout1 = new QGridLayout(this);
    gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
    gridLayout1->setSpacing(0);
    gridLayout1->setContentsMargins(0, 0, 0, 0);
    frame48 = new QFrame(this);
    frame48->setObjectName(QStringLiteral("frame48"));
    frame48->setMaximumSize(855, 563);
    frame48->setMinimumSize(841, 563);
    frame48->setFrameShape(QFrame::NoFrame);
    QPalette pal = frame48->palette();
    // The picture is a palette brush, so it is painted only because auto-fill is switched on
    // below.
    pal.setBrush(QPalette::Window,
                 QBrush(NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_fade_bak_2.png"))));
    frame48->setPalette(pal);
    frame48->setAutoFillBackground(true);
    gridLayout1->addWidget(frame48, 0, 0);

    QFrame* inputs = fadeGroupFrame(frame48, "input_BGroup_Frame", QRect(84, 85, 661, 69));
    // The form makes inputs 13 to 48 before 1 to 12: the group numbers follow that order.
    for (int pass = 0; pass < 2; ++pass)
        for (int n = 1; n <= kInputs; ++n) {
            // Pass 0 skips 1 to 12 and pass 1 skips the rest. In the group, input 13 therefore
            // gets id 0, input 48 id 35, input 1 id 36 and input 12 id 47, so use inputSwitch
            // rather than an id to find an input.
            if ((pass == 0) != (n > 12))
                continue;
            // Sixteen to a row: input 17 starts the second row at y 28, and input 48 sits in
            // column 15 at y 56, ending exactly at the frame height of 69.
            const int column = (n - 1) % kFadePerRow;
            const int y = ((n - 1) / kFadePerRow) * kFadeRowPitch;
            // Stored by input number, whatever the creation order, so that inputSwitch and
            // adjustToModel can index directly.
            mInputs[n - 1] = fadeSwitch(inputs, QStringLiteral("input_Fade%1").arg(n), column, y,
                                        QStringLiteral(":/img/k9rx_fade_btn_%1.png").arg(n),
                                        fadeAddress(n - 1, "kInputFadeTime"));
        }
    QFrame* stin = fadeGroupFrame(frame48, "stin_BGroup_Frame", QRect(84, 189, 328, 13));
    // Left and right alternate, and the channels continue after the inputs: k = 1 is stin_Fade1_R
    // on channel 49, which is written as 31 in the address.
    for (int k = 0; k < kStereoInputs; ++k) {
        const QChar side = k % 2 ? QLatin1Char('R') : QLatin1Char('L');
        fadeSwitch(stin, QStringLiteral("stin_Fade%1_%2").arg(k / 2 + 1).arg(side), k, 0,
                   QStringLiteral(":/img/k9rx_fade_btn_%1%2.png").arg(k / 2 + 1).arg(side.toLower()),
                   fadeAddress(kInputs + k, "kInputFadeTime"));
    }
    QFrame* dca = fadeGroupFrame(frame48, "dca_BGroup_Frame", QRect(84, 237, 328, 13));
    for (int n = 1; n <= kDCAs; ++n)
        fadeSwitch(dca, QStringLiteral("dca_Fade%1").arg(n), n - 1, 0,
                   QStringLiteral(":/img/k9rx_fade_btn_%1.png").arg(n), fadeAddress(n - 1, "kDCAFadeTime"));
    QFrame* mix = fadeGroupFrame(frame48, "mix_BGroup_Frame", QRect(84, 315, 660, 13));
    for (int n = 1; n <= kMixes; ++n)
        fadeSwitch(mix, QStringLiteral("mix_Fade%1").arg(n), n - 1, 0,
                   QStringLiteral(":/img/k9rx_fade_btn_%1.png").arg(n), fadeAddress(n - 1, "kMixFadeTime"));
    QFrame* matrix = fadeGroupFrame(frame48, "matrix_BGroup_Frame", QRect(84, 362, 328, 13));
    for (int n = 1; n <= kMatrices; ++n)
        fadeSwitch(matrix, QStringLiteral("matrix_Fade%1").arg(n), n - 1, 0,
                   QStringLiteral(":/img/k9rx_fade_btn_%1.png").arg(n),
                   fadeAddress(n - 1, "kMatrixFadeTime"));
    QFrame* stereo = fadeGroupFrame(frame48, "stereo_BGroup_Frame", QRect(416, 362, 162, 13));
    const char* const stereoNames[kStereo] = {"stereo_Fade_L", "stereo_Fade_R", "stereo_Fade_Mono"};
    const char* const stereoImages[kStereo] = {"st_l", "st_r", "mono"};
    // Column 0 stays empty. The frame starts at x 416, where the ninth mix column also starts, so
    // the three switches stand exactly below mixes 10, 11 and 12.
    for (int i = 0; i < kStereo; ++i)
        fadeSwitch(stereo, QString::fromLatin1(stereoNames[i]), i + 1, 0,
                   QStringLiteral(":/img/k9rx_fade_btn_%1.png").arg(QString::fromLatin1(stereoImages[i])),
                   fadeAddress(i, "kStereoFadeTime"));

    setAll_Input = bulkButton(frame48, "setAll_Input", QPoint(613, 237), ":/img/k9rx_fade_btn_set_all.png");
    clearAll_Input =
        bulkButton(frame48, "clearAll_Input", QPoint(681, 237), ":/img/k9rx_fade_btn_clear_all.png");
    setAll_Output = bulkButton(frame48, "setAll_Output", QPoint(613, 362), ":/img/k9rx_fade_btn_set_all.png");
    clearAll_Output =
        bulkButton(frame48, "clearAll_Output", QPoint(681, 362), ":/img/k9rx_fade_btn_clear_all.png");
    connect(setAll_Input, &QAbstractButton::clicked, this, &FadeTimePage::setAllInput);
    connect(clearAll_Input, &QAbstractButton::clicked, this, &FadeTimePage::clearAllInput);
    connect(setAll_Output, &QAbstractButton::clicked, this, &FadeTimePage::setAllOutput);
    connect(clearAll_Output, &QAbstractButton::clicked, this, &FadeTimePage::clearAllOutput);

    fading_Button = new COnOffButton(frame48, "fading_Button");
    fading_Button->setGeometry(586, 451, 63, 13);
    fading_Button->setFixedSize(63, 13);
    fading_Button->setFocusPolicy(Qt::NoFocus);
    fading_Button->setText(QString());
    fading_Button->setCombinedImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_fade_btn_enable.png")));
    fading_Button->setnSubImages(3);
    fading_Button->setNamedAddress(QStringLiteral("00kSceneFadeTimeEnable/kFadeLevelOn"));

    dialFadeTime = new CDial(frame48, "dialFadeTime");
    dialFadeTime->setGeometry(704, 448, 25, 25);
    dialFadeTime->setFocusPolicy(Qt::ClickFocus);
    // 61 values from 0 to 60, matching the 61 pictures of the strip; change both together.
    dialFadeTime->setRange(0, 60);
    dialFadeTime->setValue(0);
    dialFadeTime->setCombinedImage(
        NS_Utilities::loadPixmap(QStringLiteral(":/img/k9rx_fade_knb_fadetime.png")));
    dialFadeTime->setnSubImages(61);
    dialFadeTime->setNamedAddress(QStringLiteral("00kSceneFadeTimeEnable/kFadeTimeMaster"));

    tsFadeTime = new CTextSlider(frame48, "tsFadeTime");
    tsFadeTime->setGeometry(689, 476, 55, 9);
    tsFadeTime->setFocusPolicy(Qt::ClickFocus);
    tsFadeTime->setMaximum(6000);
    tsFadeTime->setFormatLabel(QStringLiteral("%0.1fs"));
    tsFadeTime->setTableId(-1);
    tsFadeTime->setEditable(true);
    // Same address as the dial: both controls stand for the one master fade time.
    tsFadeTime->setNamedAddress(QStringLiteral("00kSceneFadeTimeEnable/kFadeTimeMaster"));
    QPalette text = tsFadeTime->palette();
    text.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    text.setColor(QPalette::All, QPalette::Window, Qt::black);
    tsFadeTime->setPalette(text);
    tsFadeTime->setAutoFillBackground(true);
    // Sends the field's events through eventFilter first.
    tsFadeTime->installEventFilter(this);

    // Has to come after all switches are made, since groupOf takes in only those that already
    // exist in the frame. The bulk buttons and the fading switch are children of frame48 itself
    // and so stay out of the groups.
    mGroups[kInputGroup] = groupOf(this, inputs);
    mGroups[kDCAGroup] = groupOf(this, dca);
    mGroups[kStereoInputGroup] = groupOf(this, stin);
    mGroups[kMixGroup] = groupOf(this, mix);
    mGroups[kMatrixGroup] = groupOf(this, matrix);
    mGroups[kStereoGroup] = groupOf(this, stereo);
}

// Takes the input number from 1; 0, 49 and anything else out of range give null.
COnOffButton* FadeTimePage::inputSwitch(int n) const {
    return n >= 1 && n <= kInputs ? mInputs[n - 1] : nullptr;
}

void FadeTimePage::adjustToModel() {
    // Without a memory interface, or without its extension, the page counts as the 48-input model
    // and shows everything. Otherwise inputs 33 to 48, the whole third row, follow the model. Call
    // this again after setMemApi, which does not do so itself.
    IMemAPIxtnd* xtnd = mMemAPI ? mMemAPI->MAPI_xtndInterface(nullptr) : nullptr;
    const bool wide = !xtnd || xtnd->MAPI_is48Model(nullptr);
    for (int n = kFirst48ModelInput; n <= kInputs; ++n)
        mInputs[n - 1]->setVisible(wide);
}

// Gathers 48 + 8 + 8 = 64 switches for the input side or 16 + 8 + 3 = 27 for the output side.
// Within a group they come by id, so the inputs start with 13.
std::vector<COnOffButton*> FadeTimePage::sideButtons(bool input) const {
    std::vector<COnOffButton*> buttons;
    const Group inputOrder[] = {kInputGroup, kStereoInputGroup, kDCAGroup};
    const Group outputOrder[] = {kMixGroup, kMatrixGroup, kStereoGroup};
    for (Group g : input ? inputOrder : outputOrder) {
        QButtonGroup* group = mGroups[g];
        for (int id = 0; id < int(group->buttons().size()); ++id)
            if (auto* b = qobject_cast<COnOffButton*>(group->button(id)))
                buttons.push_back(b);
    }
    return buttons;
}

void FadeTimePage::bulk(bool input, bool on) {
    // Collected before the undo step opens, so the step covers only the switching. The edit object
    // must keep its name: an unnamed temporary would be destroyed before the loop runs.
    const std::vector<COnOffButton*> buttons = sideButtons(input);
    // The switches and what their rules write beside them are one undo step.
    const UndoEdit edit(mMemAPI);
    // Hidden switches of the 32-channel console are switched as well: the scene keeps them.
    for (COnOffButton* b : buttons)
        b->setChecked(on);
}

void FadeTimePage::setAllInput() {
    bulk(true, true);
}

void FadeTimePage::clearAllInput() {
    bulk(true, false);
}

void FadeTimePage::setAllOutput() {
    bulk(false, true);
}

void FadeTimePage::clearAllOutput() {
    bulk(false, false);
}

// Swallows the mouse press on the fade time field, so a press never reaches the field itself. Its
// other events, a double click among them, take the normal path.
bool FadeTimePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == tsFadeTime && event->type() == QEvent::MouseButtonPress)
        return true;
    return QWidget::eventFilter(watched, event);
}
