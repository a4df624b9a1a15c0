/*
 * Builds the form for creating a user key: names and passwords at the top, the channel grid and
 * the current scene box in the middle, the other permissions and the two closing buttons below.
 * setupUi creates the widgets and fills two arrays, channelButtons by channel row and
 * permissionButtons in the order of UserKeyTables::permissions(), so that a button can be found
 * from its index. retranslateUi relies on that second order and on the object names given here.
 * Checkable buttons colour themselves when toggled; apart from that, only Cancel is connected.
 */
#include "Ui_UserKeyGen.h"

#include "CNameEditor.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QKeySequence>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kBoldWeight = 75;
constexpr int kGridButtonWidth = 40;
constexpr int kWideGridButtonWidth = 80;
constexpr int kGridButtonHeight = 20;
// Divider lines are as high as the captions beside them. QFrame draws an HLine in the middle of
// its rectangle, so equal y values put the line level with the text.
constexpr int kLineHeight = 20;

// Falls back to the source text when the UserKeyGen context has no translation for it.
QString keyText(const char* source) {
    return QCoreApplication::translate("UserKeyGen", source);
}

// Takes the name as a QString because the channel buttons build theirs from a number. The place is
// relative to the parent, which also owns the widget.
template <class Widget> Widget* keyWidget(QWidget* parent, const QString& name, const QRect& place) {
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    widget->setGeometry(place);
    return widget;
}

// Creates the label without text; the caller or retranslateUi sets it. A label that is not bold
// gets no font of its own and inherits the dialog's.
QLabel* keyLabel(QWidget* parent, const char* name, const QRect& place, bool bold) {
    auto* label = keyWidget<QLabel>(parent, QString::fromLatin1(name), place);
    label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    label->setWordWrap(false);
    if (bold) {
        QFont font(QStringLiteral("Arial"));
        font.setPointSize(8);
        font.setWeight(kBoldWeight);
        label->setFont(font);
    }
    return label;
}

QFrame* keyLine(QWidget* parent, const char* name, const QRect& place, QFrame::Shape shape,
                QFrame::Shadow shadow) {
    auto* line = keyWidget<QFrame>(parent, QString::fromLatin1(name), place);
    line->setFrameShape(shape);
    line->setFrameShadow(shadow);
    return line;
}

QPushButton* keyButton(QWidget* parent, const char* name, const QRect& place, bool checkable) {
    auto* button = keyWidget<QPushButton>(parent, QString::fromLatin1(name), place);
    button->setCheckable(checkable);
    // Buttons in a dialog are auto-default unless told otherwise, and would take over Enter while
    // focused. With this off, Enter on a focused permission button still goes to Create.
    button->setAutoDefault(false);
    // The permissions are the key's whole content: one that is on is lit in the selection colour, not
    // a shade darker than one that is off. Only the checked state is styled; the rest keeps the look.
    if (checkable)
        QObject::connect(button, &QPushButton::toggled, button, [button](bool on) {
            // Starts from the parent's palette on each toggle. The button's own palette may still
            // hold the highlight from the last time, so switching off would not bring the normal
            // colours back.
            QPalette pal = button->parentWidget() ? button->parentWidget()->palette() : button->palette();
            if (on) {
                pal.setColor(QPalette::Button, pal.color(QPalette::Highlight));
                pal.setColor(QPalette::ButtonText, pal.color(QPalette::HighlightedText));
            }
            // toggled is emitted only when the state changes, so setting a button to the state it
            // already has does not run this. A new button is unchecked and keeps its inherited
            // colours until the first change.
            button->setPalette(pal);
        });
    return button;
}

// A section of the channel grid: its caption between two plain lines.
struct GridSection {
    // The source text, passed through keyText when the label is made.
    const char* caption;
    // Object names for the label and, further down, for the two lines.
    const char* label;
    // Rectangles are x, y, width and height within the grid frame.
    QRect labelPlace;
    const char* leftLine;
    QRect left;
    const char* rightLine;
    QRect right;
};

// For INPUT the left line runs from 10 to 310, the caption from 320 to 360 and the right line from
// 360 to 650. Moving a caption means adjusting both lines beside it. ST IN and DCA share one
// height, as do MATRIX and ST/MONO, so the grid shows two sections side by side there.
const GridSection kGridSections[] = {
    {"INPUT",
     "lbl_input",
     {320, 40, 40, 20},
     "line5",
     {10, 40, 300, kLineHeight},
     "line5_2",
     {360, 40, 290, kLineHeight}},
    {"ST IN",
     "lbl_st_in",
     {150, 120, 40, 20},
     "line5_3",
     {10, 120, 130, kLineHeight},
     "line5_3_2",
     {190, 120, 130, kLineHeight}},
    {"DCA",
     "lbl_dca",
     {480, 120, 30, 20},
     "line5_3_3",
     {340, 120, 130, kLineHeight},
     "line5_3_2_2",
     {510, 120, 140, kLineHeight}},
    {"MIX",
     "lbl_mix",
     {320, 160, 30, 20},
     "line5_4",
     {10, 160, 300, kLineHeight},
     "line5_2_2",
     {350, 160, 300, kLineHeight}},
    {"MATRIX",
     "lbl_matrix",
     {150, 200, 47, 20},
     "line5_3_4",
     {10, 200, 130, kLineHeight},
     "line5_3_2_3",
     {200, 200, 120, kLineHeight}},
    {"ST/MONO",
     "lbl_st_mono",
     {420, 200, 57, 20},
     "line5_3_4_2",
     {340, 200, 70, kLineHeight},
     "line5_3_4_2_2",
     {480, 200, 90, kLineHeight}},
};

// The x of the k-th button of a row of sixteen: two blocks of eight with a wider step between.
int sixteenX(int k) {
    // k runs from 0 to 15. Button 7 starts at 290 and ends at 330, button 8 starts at 340, which
    // leaves a gap of 10 between the blocks; button 15 starts at 620 and ends at 660.
    return k < 8 ? 10 + kGridButtonWidth * k : 340 + kGridButtonWidth * (k - 8);
}

// A single digit gets a leading blank, so 9 becomes a blank and 9 while 10 stays as it is; both
// texts are two characters long.
QString channelNumber(int number) {
    return number < 10 ? QStringLiteral(" %1").arg(number) : QString::number(number);
}

} // namespace

// Run once on a fresh dialog. Frames have to exist before the widgets placed in them, and both
// button arrays have to be filled before retranslateUi is called at the end.
void Ui_UserKeyGen::setupUi(QDialog* UserKeyGen) {
    if (UserKeyGen->objectName().isEmpty())
        UserKeyGen->setObjectName(QStringLiteral("UserKeyGen"));
    UserKeyGen->resize(kWidth, kHeight);
    UserKeyGen->setMinimumSize(kWidth, kHeight);
    // Nothing in the form moves with the window's size: fixed, the window manager draws no resize
    // border along the bottom.
    UserKeyGen->setMaximumSize(kWidth, kHeight);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    UserKeyGen->setFont(font);

    frame3 = keyWidget<QFrame>(UserKeyGen, QStringLiteral("frame3"), {10, 10, 980, 80});
    frame3->setFrameShape(QFrame::Box);
    frame3->setFrameShadow(QFrame::Plain);
    frame3->setLineWidth(1);
    lbl_user_name = keyLabel(frame3, "lbl_user_name", {10, 10, 70, 20}, true);
    txt_user_name = keyWidget<CNameEditor>(frame3, QStringLiteral("txt_user_name"), {80, 10, 110, 20});
    txt_user_name->setMaxLength(kUserNameLength);
    lbl_comment = keyLabel(frame3, "lbl_comment", {230, 10, 70, 20}, true);
    txt_comment = keyWidget<CNameEditor>(frame3, QStringLiteral("txt_comment"), {350, 10, 290, 20});
    txt_comment->setMaxLength(kCommentLength);
    // An empty name comes from the memory as blanks to its full length; shown as they are they
    // would fill the field and leave no room to type.
    txt_user_name->setTrancateMode(CNameEditor::TruncateBoth);
    txt_comment->setTrancateMode(CNameEditor::TruncateBoth);
    lbl_password = keyLabel(frame3, "lbl_password", {10, 50, 70, 20}, true);
    txt_password = keyWidget<CNameEditor>(frame3, QStringLiteral("txt_password"), {80, 50, 110, 20});
    lbl_confirm_password = keyLabel(frame3, "lbl_confirm_password", {230, 50, 120, 20}, true);
    txt_confirm_password =
        keyWidget<CNameEditor>(frame3, QStringLiteral("txt_confirm_password"), {350, 50, 110, 20});
    lbl_admin_password = keyLabel(frame3, "lbl_admin_password", {670, 50, 145, 20}, true);
    txt_admin_password =
        keyWidget<CNameEditor>(frame3, QStringLiteral("txt_admin_password"), {820, 50, 120, 20});
    // The three password fields share one length limit and show no readable text.
    for (CNameEditor* secret : {txt_password, txt_confirm_password, txt_admin_password}) {
        secret->setMaxLength(kPasswordLength);
        secret->setEchoMode(QLineEdit::Password);
    }

    lbl_access_permission = keyLabel(UserKeyGen, "lbl_access_permission", {20, 110, 140, 20}, true);
    btngrp_ch_params_Frame =
        keyWidget<QFrame>(UserKeyGen, QStringLiteral("btngrp_ch_params_Frame"), {10, 130, 670, 300});
    btngrp_ch_params_Frame->setFrameShape(QFrame::NoFrame);
    QWidget* grid = btngrp_ch_params_Frame;
    lbl_ch_operetion = keyLabel(grid, "lbl_ch_operetion", {10, 10, 130, 20}, true);
    // Set All and Clear All are plain push buttons; the four along the bottom of the grid are
    // checkable and so light up while on.
    btn_set_all = keyButton(grid, "btn_set_all", {480, 10, 80, 35}, false);
    btn_clear_all = keyButton(grid, "btn_clear_all", {570, 10, 80, 35}, false);
    btn_set_by_one_click = keyButton(grid, "btn_set_by_one_click", {10, 250, 120, 40}, true);
    btn_ha = keyButton(grid, "btn_ha", {340, 250, 100, 40}, true);
    btn_processing = keyButton(grid, "btn_processing", {450, 250, 100, 40}, true);
    btn_fader_on = keyButton(grid, "btn_fader_on", {560, 250, 100, 40}, true);

    // The labels and lines of the sections are not kept in fields; they can be reached only
    // through their object names.
    for (const GridSection& section : kGridSections) {
        keyLabel(grid, section.label, section.labelPlace, false)->setText(keyText(section.caption));
        keyLine(grid, section.leftLine, section.left, QFrame::HLine, QFrame::Plain);
        keyLine(grid, section.rightLine, section.right, QFrame::HLine, QFrame::Plain);
    }
    // Creates one channel button and files it under its row, the index by which the rest of the
    // form's users find it. The rows run without gaps from 0 to 90: 48 inputs, 8 ST IN, 16 MIX, 8
    // MATRIX, STEREO L, STEREO R, MONO and 8 DCA. As all are radio buttons in the same frame, at
    // most one is checked at a time.
    auto channel = [&](int row, const QString& name, const QString& text, int x, int y, int width) {
        QRadioButton* button = keyWidget<QRadioButton>(grid, name, {x, y, width, kGridButtonHeight});
        button->setText(text);
        channelButtons[row] = button;
    };
    for (int i = 0; i < 48; ++i)
        channel(i, QStringLiteral("rbtn_in_%1").arg(i + 1), channelNumber(i + 1), sixteenX(i % 16),
                60 + 20 * (i / 16), kGridButtonWidth);
    for (int i = 0; i < 8; ++i) {
        // Two buttons per stereo input, left before right. For i = 3 the number is 3 / 2 + 1 = 2
        // and the side is r, which gives the name rbtn_stin_2r, the text 2R and, below, row 51 at
        // x 130.
        const QString side =
            QStringLiteral("%1%2").arg(i / 2 + 1).arg(i % 2 ? QLatin1Char('r') : QLatin1Char('l'));
        channel(48 + i, QStringLiteral("rbtn_stin_") + side, side.toUpper(), 10 + kGridButtonWidth * i, 140,
                kGridButtonWidth);
    }
    // One line of sixteen with the same split as the inputs, so MIX 9 (i = 8) gets row 64 and
    // stands at x 340 under input 9.
    for (int i = 0; i < 16; ++i)
        channel(56 + i, QStringLiteral("rbtn_mix_%1").arg(i + 1), channelNumber(i + 1), sixteenX(i), 180,
                kGridButtonWidth);
    for (int i = 0; i < 8; ++i)
        channel(72 + i, QStringLiteral("rbtn_mtrx_%1").arg(i + 1), channelNumber(i + 1),
                10 + kGridButtonWidth * i, 220, kGridButtonWidth);
    // These three are twice as wide as the numbered buttons to fit their words, hence the step of
    // 80 from 340 to 500.
    channel(80, QStringLiteral("rbtn_stereo_l"), keyText("STEREO L"), 340, 220, kWideGridButtonWidth);
    channel(81, QStringLiteral("rbtn_stereo_r"), keyText("STEREO R"), 420, 220, kWideGridButtonWidth);
    channel(82, QStringLiteral("rbtn_mono"), keyText("MONO(C)"), 500, 220, kWideGridButtonWidth);
    // DCA takes the last rows, 83 to 90, although it stands higher up, to the right of ST IN. The
    // row order is not the order on screen.
    for (int i = 0; i < 8; ++i)
        channel(83 + i, QStringLiteral("rbtn_dca_%1").arg(i + 1), channelNumber(i + 1),
                340 + kGridButtonWidth * i, 140, kGridButtonWidth);

    frame3_2_2 = keyWidget<QFrame>(UserKeyGen, QStringLiteral("frame3_2_2"), {690, 130, 300, 300});
    frame3_2_2->setFrameShape(QFrame::Box);
    frame3_2_2->setFrameShadow(QFrame::Raised);
    frame3_2_2->setLineWidth(1);
    lbl_current_scene = keyLabel(frame3_2_2, "lbl_current_scene", {10, 10, 120, 20}, true);
    // Two sunken lines split the scene box into three bands.
    keyLine(frame3_2_2, "line1", {10, 130, 280, 20}, QFrame::HLine, QFrame::Sunken);
    keyLine(frame3_2_2, "line1_2", {10, 230, 280, 20}, QFrame::HLine, QFrame::Sunken);

    // These captions are not kept in fields either. retranslateUi finds them by the names given
    // here, so a name changed in one place has to be changed in the other.
    keyLabel(UserKeyGen, "lbl_scene_list", {90, 440, 80, 20}, true);
    keyLabel(UserKeyGen, "lbl_library_list", {90, 520, 90, 20}, true);
    keyLabel(UserKeyGen, "lbl_file_load", {300, 440, 70, 20}, true);
    keyLabel(UserKeyGen, "lbl_monitor_setup", {600, 440, 105, 20}, true);
    keyLabel(UserKeyGen, "lbl_system_setup", {600, 520, 100, 20}, true);
    // The two upright lines separate three columns of permissions, and the long one below sets
    // them off from Create and Cancel.
    keyLine(UserKeyGen, "line1_3", {270, 440, 20, 140}, QFrame::VLine, QFrame::Sunken);
    keyLine(UserKeyGen, "line1_3_2", {570, 440, 20, 140}, QFrame::VLine, QFrame::Sunken);
    keyLine(UserKeyGen, "line18", {20, 590, 960, 20}, QFrame::HLine, QFrame::Sunken);

    // One checkable button per table entry, stored under the entry's own index. The entry's place
    // counts from the parent chosen here, so changing the parent in the table means changing the
    // place too.
    for (std::size_t i = 0; i < UserKeyTables::kPermissionCount; ++i) {
        const UserKeyTables::Permission& p = UserKeyTables::permissions()[i];
        // The cast gives the branches a common type: QFrame* and QDialog* do not convert to each
        // other, so the expression would not compile without it.
        QWidget* parent = p.parent == UserKeyTables::Parent::CurrentScene ? frame3_2_2
                          : p.parent == UserKeyTables::Parent::UserFrame  ? frame3
                                                                          : static_cast<QWidget*>(UserKeyGen);
        permissionButtons[i] = keyButton(parent, p.button, p.place, true);
    }

    btn_create = keyButton(UserKeyGen, "btn_create", {340, 610, 120, 30}, false);
    // Create answers Enter, since keyButton has turned auto-default off for the other buttons.
    btn_create->setDefault(true);
    btn_cancel = keyButton(UserKeyGen, "btn_cancel", {490, 610, 120, 30}, false);

    retranslateUi(UserKeyGen);
    // close goes through the dialog's close event, just as the window's own close button does.
    QObject::connect(btn_cancel, &QPushButton::clicked, UserKeyGen, &QWidget::close);
}

// Needs the widgets from setupUi. It changes texts and one shortcut, so the entered names and the
// chosen permissions survive a repeated call.
void Ui_UserKeyGen::retranslateUi(QDialog* UserKeyGen) {
    UserKeyGen->setWindowTitle(keyText("Create User Key"));
    lbl_user_name->setText(keyText("User Name"));
    lbl_comment->setText(keyText("Comment"));
    lbl_password->setText(keyText("Password"));
    lbl_confirm_password->setText(keyText("Re-Enter Password"));
    lbl_admin_password->setText(keyText("Administrator Password"));
    lbl_access_permission->setText(keyText("ACCESS PERMISSION"));
    lbl_ch_operetion->setText(keyText("CH OPERATION"));
    btn_set_all->setText(keyText("Set All"));
    btn_clear_all->setText(keyText("Clear All"));
    btn_set_by_one_click->setText(keyText("Set by One Click"));
    btn_ha->setText(keyText("HA"));
    btn_processing->setText(keyText("PROCESSING"));
    btn_fader_on->setText(keyText("FADER/ON"));
    lbl_current_scene->setText(keyText("CURRENT SCENE"));
    const struct {
        const char* name;
        const char* text;
    } captions[] = {{"lbl_scene_list", "SCENE LIST"},
                    {"lbl_library_list", "LIBRARY LIST"},
                    {"lbl_file_load", "FILE LOAD"},
                    {"lbl_monitor_setup", "MONITOR SETUP"},
                    {"lbl_system_setup", "SYSTEM SETUP"}};
    // findChild also searches nested widgets. A caption it does not find is skipped, so a mistyped
    // name shows as an empty label and not as a crash.
    for (const auto& caption : captions)
        if (auto* label = UserKeyGen->findChild<QLabel*>(QString::fromLatin1(caption.name)))
            label->setText(keyText(caption.text));
    // Works because setupUi stored the buttons in table order; both loops must keep using the same
    // index.
    for (std::size_t i = 0; i < UserKeyTables::kPermissionCount; ++i)
        permissionButtons[i]->setText(keyText(UserKeyTables::permissions()[i].text));
    btn_create->setText(keyText("&Create"));
    // Follows setText, which would otherwise replace it. Cancel has no ampersand in its text, so
    // Alt+C belongs to Create alone in this form.
    btn_create->setShortcut(QKeySequence(keyText("Alt+C")));
    btn_cancel->setText(keyText("Cancel"));
}
