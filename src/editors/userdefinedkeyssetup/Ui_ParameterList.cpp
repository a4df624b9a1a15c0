/*
 * Builds the dialog's widgets at fixed pixel positions and wires its two buttons to accept and
 * reject. Small helpers give the three columns the same frame, heading and list, so that a change
 * of look is made in one place. setupUi creates everything first and sets the texts last, since
 * retranslateUi uses the labels without checking them. The positions are relative to the direct
 * parent, so moving a frame moves its contents along.
 */
#include "Ui_ParameterList.h"

#include "CFrame.h"
#include "COnOffButton.h"
#include "UdkLook.h"

#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QListWidget>

namespace {

QString parameterListText(const char* text) {
    return QCoreApplication::translate("ParameterList", text);
}

CFrame* listFrame(QWidget* parent, const char* name, const QRect& place) {
    auto* frame = new CFrame(parent, name);
    frame->setGeometry(place);
    frame->setxRnd(2);
    frame->setyRnd(1);
    frame->setinsideColor(UdkLook::kListGrey);
    return frame;
}

// Wrapping is off because captions are fitted to their width on one line by a narrower or smaller
// font.
QLabel* bigLabel(QWidget* parent, const char* name, const QRect& place) {
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    label->setFont(UdkLook::bigFont());
    label->setWordWrap(false);
    return label;
}

QLabel* headingLabel(QWidget* parent, const char* name, const QRect& place) {
    QLabel* label = bigLabel(parent, name, place);
    label->setMinimumHeight(18);
    // The margin also narrows the room that UdkLook::setFittedText counts on: a heading 155 wide
    // leaves 155 - 2 * 4 - 2 = 145 pixels for its text.
    label->setMargin(4);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

QListWidget* parameterListWidget(QWidget* parent, const char* name, const QRect& place) {
    auto* list = new QListWidget(parent);
    list->setObjectName(QLatin1String(name));
    list->setGeometry(place);
    list->setFont(UdkLook::bigFont());
    list->setFrameShape(QFrame::NoFrame);
    // A bar that is always there keeps the width left for entries the same, however many a refill
    // brings.
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = list->palette();
    // Each call sets a single colour group, so all three are gone through; otherwise the list
    // would change its look when the window loses the focus or the list is disabled. WindowText is
    // the one role here whose colour depends on the group.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        palette.setColor(group, QPalette::Base, UdkLook::kListGrey);
        palette.setColor(group, QPalette::Window, UdkLook::kListGrey);
        palette.setColor(group, QPalette::Text, Qt::white);
        palette.setColor(group, QPalette::BrightText, Qt::white);
        palette.setColor(group, QPalette::Light, Qt::white);
        // The scroll bar keeps the console's dark look.
        palette.setColor(group, QPalette::Button, UdkLook::kEntryBackground);
        palette.setColor(group, QPalette::ButtonText, Qt::white);
        palette.setColor(group, QPalette::Highlight, UdkLook::kListHighlight);
        palette.setColor(group, QPalette::HighlightedText, UdkLook::kListHighlightedText);
        palette.setColor(group, QPalette::WindowText,
                         group == QPalette::Disabled ? QColor(128, 128, 128) : UdkLook::kListGrey);
    }
    list->setPalette(palette);
    return list;
}

// An ordinary push button drawn from one picture with two sub-images; its text is emptied so that
// only the picture shows.
COnOffButton* dialogButton(QWidget* parent, const char* name, const QRect& place, const char* image) {
    auto* button = new COnOffButton(parent, name);
    button->setGeometry(place);
    button->setCheckable(false);
    button->setCombinedImage(QPixmap(QLatin1String(image)));
    button->setnSubImages(2);
    button->setText(QString());
    return button;
}

} // namespace

void Ui_ParameterList::setupUi(QDialog* ParameterList) {
    if (ParameterList->objectName().isEmpty())
        ParameterList->setObjectName(QStringLiteral("ParameterList"));
    // The layout below is absolute and does not follow a resize, so the size is fixed.
    ParameterList->setFixedSize(kWidth, kHeight);

    frameKey = new CFrame(ParameterList, "frameKey");
    frameKey->setGeometry(20, 20, 71, 35);
    frameKey->setxRnd(8);
    frameKey->setyRnd(8);
    frameKey->setinsideColor(UdkLook::kListGrey);
    labelKey = bigLabel(frameKey, "labelKey", {10, 8, 21, 20});
    labelKeyNo = bigLabel(frameKey, "labelKeyNo", {37, 8, 28, 19});
    labelKeyNo->setAlignment(Qt::AlignCenter);

    frameParameters = new QFrame(ParameterList);
    frameParameters->setObjectName(QStringLiteral("frameParameters"));
    // This frame ends at y = 63 + 488 = 551, below the buttons' top at 532. The buttons are
    // created later as its siblings, so they lie above it and get the clicks there. The columns
    // inside end at 63 + 1 + 448 = 512, clear of the buttons.
    frameParameters->setGeometry(20, 63, 600, 488);
    frameParameters->setFrameShape(QFrame::NoFrame);
    frameParameters->setFrameShadow(QFrame::Plain);

    // Columns stand 10 pixels apart: 1 + 193 = 194 before 204, and 204 + 192 = 396 before 406. In
    // each one the list starts at 31, right where its heading ends (11 + 20).
    frameFunction = listFrame(frameParameters, "frameFunction", {1, 1, 193, 448});
    labelFunction = headingLabel(frameFunction, "labelFunction", {11, 11, 155, 20});
    listFunction = parameterListWidget(frameFunction, "listFunction", {11, 31, 171, 400});
    frameParameter1 = listFrame(frameParameters, "frameParameter1", {204, 1, 192, 448});
    labelParameter1 = headingLabel(frameParameter1, "labelParameter1", {11, 11, 154, 20});
    listParameter1 = parameterListWidget(frameParameter1, "listParameter1", {11, 31, 170, 400});
    frameParameter2 = listFrame(frameParameters, "frameParameter2", {406, 1, 193, 448});
    labelParameter2 = headingLabel(frameParameter2, "labelParameter2", {11, 11, 155, 20});
    listParameter2 = parameterListWidget(frameParameter2, "listParameter2", {11, 31, 171, 400});

    buttonCancel =
        dialogButton(ParameterList, "buttonCancel", {237, 532, 80, 24}, ":/img/k9rx_udk_btn_cancel.png");
    buttonOk = dialogButton(ParameterList, "buttonOk", {323, 532, 80, 24}, ":/img/k9rx_udk_btn_ok.png");

    retranslateUi(ParameterList);

    // The chain follows the order of the choices and reaches OK before CANCEL, although CANCEL is
    // created first and stands to the left.
    QWidget::setTabOrder(listFunction, listParameter1);
    QWidget::setTabOrder(listParameter1, listParameter2);
    QWidget::setTabOrder(listParameter2, buttonOk);
    QWidget::setTabOrder(buttonOk, buttonCancel);
    QObject::connect(buttonCancel, &QPushButton::clicked, ParameterList, &QDialog::reject);
    QObject::connect(buttonOk, &QPushButton::clicked, ParameterList, &QDialog::accept);
}

void Ui_ParameterList::retranslateUi(QDialog* ParameterList) {
    ParameterList->setWindowTitle(parameterListText("ParameterList"));
    labelKey->setText(parameterListText("KEY"));
    // Holds until postInitialize writes the key's number; calling retranslateUi after that would
    // bring the 99 back.
    labelKeyNo->setText(QStringLiteral("99"));
    labelFunction->setText(parameterListText("FUNCTION"));
    labelParameter1->setText(parameterListText("PARAMETER1"));
    labelParameter2->setText(parameterListText("PARAMETER2"));
}
