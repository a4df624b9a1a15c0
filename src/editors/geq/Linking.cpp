/*
 * Builds a small modal-capable dialog whose buttons each end it with their own result code. The
 * constructor runs setupForm once with the default texts; a derived dialog may run it again to
 * rename the form without building the widgets twice. Each action button's slot goes through
 * choose, which stores the action and closes the dialog with the same number, while Cancel takes
 * the ordinary reject path with result 0.
 */
#include "Linking.h"

#include "ConsoleLook.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QPushButton>
#include <QSpacerItem>

namespace {

constexpr int kLinkingWidth = 287;
constexpr int kLinkingHeight = 137;
constexpr int kLinkingSpacing = 6;
constexpr int kLinkingMargin = 11;

} // namespace

Linking::Linking(QWidget* parent, const char* name, bool modal, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    setupForm(QStringLiteral("Linking"), QStringLiteral("GEQ LINKING"), QStringLiteral("%1 -> %2"),
              QStringLiteral("%2 -> %1"));
    // Comes after setupForm because that sets the form's name; the caller's name replaces it, and
    // a null name leaves the object name empty.
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setModal(modal);
}

void Linking::setupForm(const QString& formName, const QString& title, const QString& leftToRight,
                        const QString& rightToLeft) {
    // gridLayout doubles as the mark that the widgets exist. A second call skips the block, so
    // buttons and connections are not duplicated and only the name, title and direction texts
    // below change.
    if (!gridLayout) {
        setFont(QFont(QStringLiteral("Dewarden Dot Font 3")));
        // A dialog window does not take the editor's dark look from its parent.
        ConsoleLook::apply(this);
        gridLayout = new QGridLayout(this);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        gridLayout->setSpacing(kLinkingSpacing);
        gridLayout->setContentsMargins(kLinkingMargin, kLinkingMargin, kLinkingMargin, kLinkingMargin);
        // The layout holds the dialog at its size hint, so longer button texts from a later call
        // widen it and the user cannot resize it.
        gridLayout->setSizeConstraint(QLayout::SetFixedSize);
        groupBox1 = new QGroupBox(tr("Make Link?"), this);
        groupBox1->setObjectName(QStringLiteral("groupBox1"));
        gridLayout->addWidget(groupBox1, 0, 0);
        gridLayout1 = new QGridLayout(groupBox1);
        gridLayout1->setObjectName(QStringLiteral("gridLayout1"));
        gridLayout1->setSpacing(kLinkingSpacing);
        gridLayout1->setContentsMargins(kLinkingMargin, kLinkingMargin, kLinkingMargin, kLinkingMargin);
        auto button = [this](const char* name, int row, int column) {
            auto* b = new QPushButton(groupBox1);
            b->setObjectName(QString::fromLatin1(name));
            // Without this, Return could trigger a button in the dialog that the user did not pick
            // on purpose.
            b->setAutoDefault(false);
            gridLayout1->addWidget(b, row, column);
            return b;
        };
        left2right_button = button("left2right_button", 0, 0);
        right2left_button = button("right2left_button", 1, 0);
        resetBoth_button = button("resetBoth_button", 2, 0);
        cancel_button = button("cancel_button", 2, 2);
        // The spacer covers rows 1 and 2 of column 1 and takes the spare width, which keeps Cancel
        // in column 2 apart from the action buttons.
        gridLayout1->addItem(new QSpacerItem(20, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 1, 2,
                             1);
        resetBoth_button->setText(tr("Reset Both"));
        cancel_button->setText(tr("Cancel"));
        connect(left2right_button, &QPushButton::clicked, this, &Linking::setLeft2Right);
        connect(right2left_button, &QPushButton::clicked, this, &Linking::setRight2Left);
        connect(resetBoth_button, &QPushButton::clicked, this, &Linking::setResetBoth);
        connect(cancel_button, &QPushButton::clicked, this, &QDialog::reject);
        resize(kLinkingWidth, kLinkingHeight);
    }
    setObjectName(formName);
    setWindowTitle(title);
    left2right_button->setText(leftToRight);
    right2left_button->setText(rightToLeft);
}

void Linking::choose(ActionKind kind) {
    m_actionKind = kind;
    // QDialog emits accepted() only for result 1, here left to right; for 2 and 3 a caller has to
    // read the result code or finished().
    done(kind);
}

void Linking::setLeft2Right() {
    choose(kLeftToRight);
}

void Linking::setRight2Left() {
    choose(kRightToLeft);
}

void Linking::setResetBoth() {
    choose(kResetBoth);
}
