/*
 * Lays out the setup window at fixed positions: the level pop-up with a label on top, the current
 * user's level, and a grid of empty frames. Each frame has exactly the size of a key form, which
 * can then be put into it. The texts come last, as retranslateUi needs the widgets to exist.
 */
#include "Ui_UserDefinedKeysSetup.h"

#include "CPopup.h"
#include "CTransLabel.h"
#include "UdkLook.h"
#include "Ui_WidgetGroup.h"

#include <QCoreApplication>
#include <QFrame>
#include <QLabel>

void Ui_UserDefinedKeysSetup::setupUi(QWidget* UserDefinedKeysSetup) {
    if (UserDefinedKeysSetup->objectName().isEmpty())
        UserDefinedKeysSetup->setObjectName(QStringLiteral("UserDefinedKeysSetup"));
    UserDefinedKeysSetup->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    UserDefinedKeysSetup->setFixedSize(kWidth, kHeight);

    popupEditUserLevel = new CPopup(UserDefinedKeysSetup, "popupEditUserLevel");
    popupEditUserLevel->setGeometry(341, 27, 89, 19);
    popupEditUserLevel->setFont(UdkLook::dotFont());
    popupEditUserLevel->setLabelSize(QSize(80, 16));
    popupEditUserLevel->setButtonTextColor(Qt::black);

    // A child of the pop-up with the same 89 x 19 size, so it covers the pop-up completely and
    // moves with it.
    labelEditUserLevel = new CTransLabel(popupEditUserLevel, "labelEditUserLevel");
    labelEditUserLevel->setGeometry(0, 0, 89, 19);
    labelEditUserLevel->setFont(UdkLook::bigFont());
    labelEditUserLevel->setMargin(0);
    labelEditUserLevel->setAlignment(Qt::AlignCenter);
    // Clicks reach the pop-up below the label that shows its choice.
    labelEditUserLevel->setAttribute(Qt::WA_TransparentForMouseEvents);

    static const int kColumns[4] = {14, 210, 406, 602};
    static const int kRows[3] = {73, 151, 229};
    // The frames run row by row: k = 5 gives column 5 % 4 = 1 and row 5 / 4 = 1, so x = 210 and y
    // = 151. Changing kKeyCount also means changing both tables, as 12 is 4 times 3. Object names
    // count from 1, array indexes from 0.
    for (int k = 0; k < kKeyCount; ++k) {
        QFrame* holder = new QFrame(UserDefinedKeysSetup);
        holder->setObjectName(QStringLiteral("widgetGroupPlaceHolder%1").arg(k + 1));
        holder->setGeometry(kColumns[k % 4], kRows[k / 4], Ui_WidgetGroup::kWidth, Ui_WidgetGroup::kHeight);
        holder->setFixedSize(Ui_WidgetGroup::kWidth, Ui_WidgetGroup::kHeight);
        holder->setFrameShape(QFrame::NoFrame);
        holder->setFrameShadow(QFrame::Plain);
        widgetGroupPlaceHolder[k] = holder;
    }

    labelCurrentUser = new QLabel(UserDefinedKeysSetup);
    labelCurrentUser->setObjectName(QStringLiteral("labelCurrentUser"));
    labelCurrentUser->setGeometry(107, 27, 144, 19);
    labelCurrentUser->setFont(UdkLook::bigFont());
    labelCurrentUser->setFrameShape(QFrame::NoFrame);
    labelCurrentUser->setAlignment(Qt::AlignCenter);
    labelCurrentUser->setWordWrap(false);

    retranslateUi(UserDefinedKeysSetup);
}

void Ui_UserDefinedKeysSetup::retranslateUi(QWidget* UserDefinedKeysSetup) {
    UserDefinedKeysSetup->setWindowTitle(
        QCoreApplication::translate("UserDefinedKeysSetup", "User Defined Keys Setup"));
    // All three levels are offered at first; UserDefinedKeysSetup::userLevelChanged sets the list
    // again for the logged-in level.
    popupEditUserLevel->setLabels(QStringLiteral("Administrator;Guest;Ext.User"));
    // The pop-up's own text is emptied, because the label above it shows the choice.
    popupEditUserLevel->setText(QString());
    labelEditUserLevel->setText(QCoreApplication::translate("UserDefinedKeysSetup", "UserLevel"));
    labelCurrentUser->setText(QCoreApplication::translate("UserDefinedKeysSetup", "UserLevel"));
}
