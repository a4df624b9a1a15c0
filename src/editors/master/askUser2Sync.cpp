#include "askUser2Sync.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QLayout>
#include <QPushButton>
#include <QRadioButton>

askUser2Sync::askUser2Sync(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint) {
    setObjectName(QStringLiteral("askUser2Sync"));
    setModal(true);
    buildForm();
    setFixedSize(kWidth, kHeight);
    if (layout())
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    m_direction = new QButtonGroup(this);
    m_direction->addButton(console2pc_item, kConsoleToPc);
    m_direction->addButton(pc2console_item, kPcToConsole);
}

void askUser2Sync::buildForm() {
    setWindowTitle(tr("Re-Synchronize"));

    frame4 = new QFrame(this);
    frame4->setObjectName(QStringLiteral("frame4"));
    frame4->setGeometry(6, 8, 332, 134);

    direction_item_Frame = new QGroupBox(tr("Direction"), frame4);
    direction_item_Frame->setObjectName(QStringLiteral("direction_item_Frame"));
    direction_item_Frame->setGeometry(0, 0, 160, 84);
    console2pc_item = new QRadioButton(tr("Console -> PC"), direction_item_Frame);
    console2pc_item->setObjectName(QStringLiteral("console2pc_item"));
    console2pc_item->setGeometry(6, 24, 152, 22);
    console2pc_item->setChecked(true);
    pc2console_item = new QRadioButton(tr("PC -> Console"), direction_item_Frame);
    pc2console_item->setObjectName(QStringLiteral("pc2console_item"));
    pc2console_item->setGeometry(6, 52, 152, 22);

    groupBox3 = new QGroupBox(tr("Contents"), frame4);
    groupBox3->setObjectName(QStringLiteral("groupBox3"));
    groupBox3->setGeometry(166, 0, 166, 84);
    allLibs_item = new QCheckBox(tr("All Libraries"), groupBox3);
    allLibs_item->setObjectName(QStringLiteral("allLibs_item"));
    allLibs_item->setGeometry(6, 24, 158, 22);
    allLibs_item->setChecked(true);
    stageBoxSetup_item = new QCheckBox(tr("Stage Box Setup"), groupBox3);
    stageBoxSetup_item->setObjectName(QStringLiteral("stageBoxSetup_item"));
    stageBoxSetup_item->setGeometry(6, 52, 158, 22);
    stageBoxSetup_item->setChecked(true);

    fastsync_item = new QCheckBox(tr("Fast Sync"), frame4);
    fastsync_item->setObjectName(QStringLiteral("fastsync_item"));
    fastsync_item->setGeometry(8, 100, 150, 22);
    fastsync_item->setChecked(true);

    ok_item = new QPushButton(tr("OK"), this);
    ok_item->setObjectName(QStringLiteral("ok_item"));
    ok_item->setGeometry(344, 14, 82, 28);
    ok_item->setDefault(true);
    cancel_item = new QPushButton(tr("Cancel"), this);
    cancel_item->setObjectName(QStringLiteral("cancel_item"));
    cancel_item->setGeometry(344, 50, 82, 28);

    connect(ok_item, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel_item, &QPushButton::clicked, this, &QDialog::reject);
    connect(cancel_item, &QPushButton::clicked, this, &QWidget::close);

    setTabOrder(console2pc_item, fastsync_item);
    setTabOrder(fastsync_item, allLibs_item);
    setTabOrder(allLibs_item, stageBoxSetup_item);
    setTabOrder(stageBoxSetup_item, ok_item);
    setTabOrder(ok_item, cancel_item);
}
