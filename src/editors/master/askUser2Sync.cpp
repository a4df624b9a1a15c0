/*
 * Builds a modal dialog of fixed size that collects the choices for a synchronisation but starts
 * no transfer itself. The constructor first has buildForm() create the widgets and layouts, then
 * fixes the size, and last groups the two radio buttons under their Direction ids. OK and Cancel
 * only end the dialog as accepted or rejected; the choices stay in the public widgets and the
 * button group.
 */
#include "askUser2Sync.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {
// Tight margins: the dialog's size is fixed and the longest texts need nearly all of it.
constexpr int kGroupMargin = 4;
constexpr int kSpacing = 4;
// Added on both sides of the text when the button width is worked out.
constexpr int kButtonPadding = 6;
constexpr int kSmallestButton = 56;
} // namespace

askUser2Sync::askUser2Sync(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent,
              flags | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("askUser2Sync"));
    setModal(true);
    // Has to come before the rest: layout() is null until buildForm() installs one, and the radio
    // buttons grouped below are created there.
    buildForm();
    // The dialog keeps its size whatever the layout would like.
    layout()->setSizeConstraint(QLayout::SetNoConstraint);
    setFixedSize(kWidth, kHeight);
    // The ids are the Direction values, so checkedId() gives the direction directly: 0 at opening,
    // because buildForm() has already checked Console -> PC.
    m_direction = new QButtonGroup(this);
    m_direction->addButton(console2pc_item, kConsoleToPc);
    m_direction->addButton(pc2console_item, kPcToConsole);
}

void askUser2Sync::buildForm() {
    setWindowTitle(tr("Re-Synchronize"));

    // Layouts rather than fixed rectangles: the boxes take the room their texts need in the
    // platform's font, and the buttons give way within the dialog's fixed size.
    frame4 = new QFrame(this);
    frame4->setObjectName(QStringLiteral("frame4"));

    direction_item_Frame = new QGroupBox(tr("Direction"), frame4);
    direction_item_Frame->setObjectName(QStringLiteral("direction_item_Frame"));
    console2pc_item = new QRadioButton(tr("Console -> PC"), direction_item_Frame);
    console2pc_item->setObjectName(QStringLiteral("console2pc_item"));
    // Until the button group exists, the two radio buttons exclude each other through their shared
    // parent.
    console2pc_item->setChecked(true);
    pc2console_item = new QRadioButton(tr("PC -> Console"), direction_item_Frame);
    pc2console_item->setObjectName(QStringLiteral("pc2console_item"));
    auto* directionColumn = new QVBoxLayout(direction_item_Frame);
    directionColumn->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);
    directionColumn->addWidget(console2pc_item);
    directionColumn->addWidget(pc2console_item);
    // The stretch takes up spare height, keeping the options together at the top of the box.
    directionColumn->addStretch(1);

    groupBox3 = new QGroupBox(tr("Contents"), frame4);
    groupBox3->setObjectName(QStringLiteral("groupBox3"));
    allLibs_item = new QCheckBox(tr("All Libraries"), groupBox3);
    allLibs_item->setObjectName(QStringLiteral("allLibs_item"));
    allLibs_item->setChecked(true);
    stageBoxSetup_item = new QCheckBox(tr("Stage Box Setup"), groupBox3);
    stageBoxSetup_item->setObjectName(QStringLiteral("stageBoxSetup_item"));
    stageBoxSetup_item->setChecked(true);
    auto* contentsColumn = new QVBoxLayout(groupBox3);
    contentsColumn->setContentsMargins(kGroupMargin, kGroupMargin, kGroupMargin, kGroupMargin);
    contentsColumn->addWidget(allLibs_item);
    contentsColumn->addWidget(stageBoxSetup_item);
    contentsColumn->addStretch(1);

    fastsync_item = new QCheckBox(tr("Fast Sync"), frame4);
    fastsync_item->setObjectName(QStringLiteral("fastsync_item"));
    fastsync_item->setChecked(true);

    // Created without a parent: addLayout() below hands it to panel, which then owns it.
    auto* groups = new QHBoxLayout;
    groups->setSpacing(kSpacing);
    groups->addWidget(direction_item_Frame);
    groups->addWidget(groupBox3);
    auto* panel = new QVBoxLayout(frame4);
    // No margins here, since the dialog's outer layout already leaves kSpacing around the frame.
    panel->setContentsMargins(0, 0, 0, 0);
    // The factor of 1 gives spare height to the group boxes, while Fast Sync keeps the height it
    // needs.
    panel->addLayout(groups, 1);
    panel->addWidget(fastsync_item);

    ok_item = new QPushButton(tr("OK"), this);
    ok_item->setObjectName(QStringLiteral("ok_item"));
    ok_item->setDefault(true);
    cancel_item = new QPushButton(tr("Cancel"), this);
    cancel_item->setObjectName(QStringLiteral("cancel_item"));
    // The buttons take no more than their texts need, leaving the width to the boxes.
    const int buttonWidth = std::max(
        kSmallestButton, std::max(ok_item->fontMetrics().horizontalAdvance(ok_item->text()),
                                  cancel_item->fontMetrics().horizontalAdvance(cancel_item->text())) +
                             2 * kButtonPadding);
    // Both buttons get the wider result. If the longer text is 40 pixels wide, 40 + 2 * 6 = 52
    // falls below the minimum and 56 is used; a text of 60 gives 72.
    ok_item->setFixedWidth(buttonWidth);
    cancel_item->setFixedWidth(buttonWidth);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok_item);
    buttons->addWidget(cancel_item);
    buttons->addStretch(1);

    auto* whole = new QHBoxLayout(this);
    whole->setContentsMargins(kSpacing, kSpacing, kSpacing, kSpacing);
    whole->setSpacing(kSpacing);
    whole->addWidget(frame4, 1);
    whole->addLayout(buttons);

    connect(ok_item, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_item, &QPushButton::clicked, this, &QDialog::reject);
    // Slots run in the order they were connected, so QDialog's reject() has set the result and
    // hidden the dialog before close() sends its close event.
    connect(cancel_item, &QPushButton::clicked, this, &QWidget::close);

    // Each call places its second widget right after its first, so the calls have to run in this
    // order to form one chain from the direction to Cancel.
    setTabOrder(console2pc_item, fastsync_item);
    setTabOrder(fastsync_item, allLibs_item);
    setTabOrder(allLibs_item, stageBoxSetup_item);
    setTabOrder(stageBoxSetup_item, ok_item);
    setTabOrder(ok_item, cancel_item);
}
