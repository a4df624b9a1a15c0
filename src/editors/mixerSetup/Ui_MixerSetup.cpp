#include "Ui_MixerSetup.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFrame>
#include <QGroupBox>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QRect>

namespace {

constexpr int kFontPoints = 8;
// Columns and rows of both group boxes.
constexpr int kHeadingY = 20;
constexpr int kHeadingHeight = 20;
constexpr int kFirstRowY = 40;
constexpr int kRowStep = 20;
constexpr QRect kLabelCell(20, 0, 54, 20);
constexpr QRect kSignalCell(80, 0, 90, 20);
constexpr QRect kBusCell(180, 0, 130, 20);
constexpr QRect kPanLinkCell(330, 0, 20, 21);
constexpr int kSignalHeadingX = 90;
constexpr int kSignalHeadingWidth = 80;
constexpr int kBusHeadingX = 180;
constexpr int kBusHeadingWidth = 130;
constexpr int kPanLinkHeadingX = 320;
constexpr int kPanLinkHeadingWidth = 56;

QString text(const char* source) {
    return QCoreApplication::translate("MixerSetup", source);
}

QLabel* heading(QWidget* parent, const char* name, const char* caption, const QRect& place) {
    auto* label = new QLabel(text(caption), parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(place);
    return label;
}

QRect inRow(const QRect& cell, int y) {
    return cell.translated(0, y);
}

// The widgets of one pair; names as "lbl_mix_1_2", "cb_signal_mix_1_2", "cb_bus_mix_1_2",
// "pan_link_mix_1_2".
Ui_MixerSetup::Row makeRow(QGroupBox* box, const char* kind, const char* caption, int index) {
    const QString pair =
        QStringLiteral("%1_%2_%3").arg(QLatin1String(kind)).arg(2 * index + 1).arg(2 * index + 2);
    const int y = kFirstRowY + kRowStep * index;
    Ui_MixerSetup::Row row;
    row.channel = 2 * index;
    row.label = new QLabel(text(caption).arg(2 * index + 1).arg(2 * index + 2), box);
    row.label->setObjectName(QStringLiteral("lbl_") + pair);
    row.label->setGeometry(inRow(kLabelCell, y));
    row.signalType = new QComboBox(box);
    row.signalType->setObjectName(QStringLiteral("cb_signal_") + pair);
    row.signalType->setGeometry(inRow(kSignalCell, y));
    row.busType = new QComboBox(box);
    row.busType->setObjectName(QStringLiteral("cb_bus_") + pair);
    row.busType->setGeometry(inRow(kBusCell, y));
    row.panLink = new QCheckBox(box);
    row.panLink->setObjectName(QStringLiteral("pan_link_") + pair);
    row.panLink->setGeometry(inRow(kPanLinkCell, y));
    return row;
}

} // namespace

void Ui_MixerSetup::setupUi(QDialog* dialog) {
    dialog->setMinimumSize(kMinimumWidth, kMinimumHeight);
    dialog->setMaximumSize(kMaximumWidth, kMaximumHeight);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(kFontPoints);
    dialog->setFont(font);
    dialog->setSizeGripEnabled(false);
    dialog->setWindowTitle(text("Mixer Setup"));

    frame50 = new QFrame(dialog);
    frame50->setObjectName(QStringLiteral("frame50"));
    frame50->setGeometry(11, 11, 380, 400);

    groupBox3 = new QGroupBox(text("Mix Bus Setup"), frame50);
    groupBox3->setObjectName(QStringLiteral("groupBox3"));
    groupBox3->setGeometry(0, 0, 380, 210);
    lbl_signaltype = heading(groupBox3, "lbl_signaltype", "Signal Type",
                             QRect(kSignalHeadingX, kHeadingY, kSignalHeadingWidth, kHeadingHeight));
    lbl_bustype = heading(groupBox3, "lbl_bustype", "Bus Type/Send Point",
                          QRect(kBusHeadingX, kHeadingY, kBusHeadingWidth, kHeadingHeight));
    lbl_panlink = heading(groupBox3, "lbl_panlink", "Pan Link",
                          QRect(kPanLinkHeadingX, kHeadingY, kPanLinkHeadingWidth, kHeadingHeight));
    for (int i = 0; i < kMixRows; ++i)
        mixRows[i] = makeRow(groupBox3, "mix", "Mix %1/%2", i);

    groupBox3_2 = new QGroupBox(text("Matrix Bus Setup"), frame50);
    groupBox3_2->setObjectName(QStringLiteral("groupBox3_2"));
    groupBox3_2->setGeometry(0, 220, 380, 130);
    lbl_signaltype_2 = heading(groupBox3_2, "lbl_signaltype_2", "Signal Type",
                               QRect(kSignalHeadingX, kHeadingY, kSignalHeadingWidth, kHeadingHeight));
    lbl_bustype_2 = heading(groupBox3_2, "lbl_bustype_2", "Send Point\n for Input Channels",
                            QRect(kBusHeadingX, 10, 120, 30));
    lbl_panlink_2 = heading(groupBox3_2, "lbl_panlink_2", "Pan Link",
                            QRect(kPanLinkHeadingX, kHeadingY, kPanLinkHeadingWidth, kHeadingHeight));
    for (int i = 0; i < kMatrixRows; ++i)
        matrixRows[i] = makeRow(groupBox3_2, "matrix", "Matrix %1/%2", i);

    frame88 = new QFrame(frame50);
    frame88->setObjectName(QStringLiteral("frame88"));
    frame88->setGeometry(0, 350, 380, 47);
    buttonOk = new QPushButton(text("&OK"), frame88);
    buttonOk->setObjectName(QStringLiteral("buttonOk"));
    buttonOk->setGeometry(100, 10, 87, 30);
    buttonOk->setShortcut(QKeySequence(QStringLiteral("Alt+O")));
    buttonOk->setAutoDefault(true);
    buttonOk->setDefault(true);
    buttonCancel = new QPushButton(text("&Cancel"), frame88);
    buttonCancel->setObjectName(QStringLiteral("buttonCancel"));
    buttonCancel->setGeometry(195, 10, 87, 30);
    buttonCancel->setShortcut(QKeySequence(QStringLiteral("Alt+C")));
    buttonCancel->setAutoDefault(true);

    QObject::connect(buttonOk, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(buttonCancel, &QPushButton::clicked, dialog, &QDialog::reject);

    // Focus: OK, Cancel, then column by column, the mixes before the matrices.
    QWidget* previous = buttonOk;
    auto chain = [&previous](QWidget* next) {
        QWidget::setTabOrder(previous, next);
        previous = next;
    };
    chain(buttonCancel);
    for (Row* rows : {mixRows, matrixRows}) {
        const int count = rows == mixRows ? kMixRows : kMatrixRows;
        for (int i = 0; i < count; ++i)
            chain(rows[i].signalType);
        for (int i = 0; i < count; ++i)
            chain(rows[i].busType);
        for (int i = 0; i < count; ++i)
            chain(rows[i].panLink);
    }
}
