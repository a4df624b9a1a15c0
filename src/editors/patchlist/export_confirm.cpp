/*
 * Lays out a fixed-size question box with an icon, a message and four buttons, and reports the
 * choice as the dialog's result code. The constructor builds everything and confirmButton ties
 * each button to its code through done(), while the caller sets the message and runs the dialog.
 * The codes are the Answer values, so a caller must compare with those rather than with
 * QDialog::Accepted, which is 1 and matches none of them.
 */
#include "export_confirm.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>

namespace {

const QSize kConfirmSize(534, 99);
const QSize kConfirmIconSize(40, 39);
constexpr int kConfirmSpacing = 6;
constexpr int kConfirmMargin = 11;
constexpr int kButtonRowMinWidth = 440;
constexpr int kButtonRowHeight = 20;
const QSize kConfirmButtonSize(100, 20);

QPushButton* confirmButton(QWidget* parent, QHBoxLayout* row, const char* name, const QString& text, int code,
                           export_confirm* dialog) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedSize(kConfirmButtonSize);
    button->setDefault(false);
    button->setAutoDefault(false);
    row->addWidget(button);
    // The code is copied into the lambda, and the dialog as context object ends the connection
    // when it is destroyed.
    QObject::connect(button, &QPushButton::clicked, dialog, [dialog, code] { dialog->done(code); });
    return button;
}

} // namespace

export_confirm::export_confirm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("export_confirm"));
    setWindowTitle(tr("File already exists"));
    resize(kConfirmSize);

    gridLayout = new QGridLayout(this);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(kConfirmSpacing);
    gridLayout->setContentsMargins(kConfirmMargin, kConfirmMargin, kConfirmMargin, kConfirmMargin);
    // The layout holds the dialog at its size hint, so a long message widens it and the user
    // cannot resize it.
    gridLayout->setSizeConstraint(QLayout::SetFixedSize);

    pixmapLabel = new QLabel(this);
    pixmapLabel->setObjectName(QStringLiteral("pixmapLabel"));
    pixmapLabel->setFixedSize(kConfirmIconSize);
    // A picture set later is scaled to the fixed 40 by 39 label; none is set here.
    pixmapLabel->setScaledContents(true);
    gridLayout->addWidget(pixmapLabel, 0, 0);

    warning_text = new QLabel(this);
    warning_text->setObjectName(QStringLiteral("warning_text"));
    warning_text->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    warning_text->setWordWrap(false);
    // A folder name is shown as it is, never read as markup.
    warning_text->setTextFormat(Qt::PlainText);
    gridLayout->addWidget(warning_text, 0, 1, 1, 2);

    auto* buttons = new QHBoxLayout();
    // Together with the equal spacer after the frame this keeps the buttons centred.
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    buttonGroup_Frame = new QFrame(this);
    buttonGroup_Frame->setObjectName(QStringLiteral("buttonGroup_Frame"));
    buttonGroup_Frame->setMinimumSize(kButtonRowMinWidth, kButtonRowHeight);
    buttonGroup_Frame->setMaximumSize(QWIDGETSIZE_MAX, kButtonRowHeight);
    buttonGroup_Frame->setFrameShape(QFrame::NoFrame);
    hboxLayout = new QHBoxLayout(buttonGroup_Frame);
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(kConfirmSpacing);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    y_button = confirmButton(buttonGroup_Frame, hboxLayout, "y_button", tr("Yes"), kYes, this);
    y2a_button =
        confirmButton(buttonGroup_Frame, hboxLayout, "y2a_button", tr("Yes to All"), kYesToAll, this);
    n_button = confirmButton(buttonGroup_Frame, hboxLayout, "n_button", tr("No"), kNo, this);
    c_button = confirmButton(buttonGroup_Frame, hboxLayout, "c_button", tr("Cancel"), kCancel, this);
    // Only the two Yes buttons can become the default that Enter presses; No and Cancel keep the
    // false set in confirmButton.
    y_button->setAutoDefault(true);
    y2a_button->setAutoDefault(true);
    buttons->addWidget(buttonGroup_Frame);
    buttons->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));
    gridLayout->addLayout(buttons, 1, 0, 1, 3);
}

// Word wrap is off, so only line breaks in the text start a new line.
void export_confirm::setMessage(const QString& text) {
    warning_text->setText(text);
}
