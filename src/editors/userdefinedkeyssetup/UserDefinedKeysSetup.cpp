/*
 * Shows the console's user level and offers the levels that may be edited under it. A notifier
 * calls userLevelChanged, which sets the caption and the pop-up's entries; the pop-up's signal
 * then brings its chosen text to the label above it. The form works without a memory interface,
 * but then follows no level.
 */
#include "UserDefinedKeysSetup.h"

#include "CPopup.h"
#include "CSimpleNotifier.h"
#include "CTransLabel.h"
#include "IMemAPI.h"
#include "UdkLook.h"

#include <QLabel>

namespace {

void setUdkColours(QWidget* widget, const QColor& foreground, const QColor& background) {
    QPalette palette = widget->palette();
    palette.setBrush(widget->foregroundRole(), QBrush(foreground));
    palette.setBrush(widget->backgroundRole(), QBrush(background));
    widget->setPalette(palette);
}

} // namespace

UserDefinedKeysSetup::UserDefinedKeysSetup(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : QWidget(parent) {
    setupUi(this);
    setObjectName(name ? QString::fromLatin1(name) : QString());
    setAttribute(attribute);
    init();
    connect(popupEditUserLevel, QOverload<int>::of(&CPopup::selectionChanged), this,
            &UserDefinedKeysSetup::popupEditUserLevelChanged);
}

void UserDefinedKeysSetup::init() {
    // After setup the label above the pop-up is refreshed only through selectionChanged, so the
    // signal is wanted even when the same entry is selected again.
    popupEditUserLevel->setAlwaysEmitSelectionChanged(true);
    QPalette palette = this->palette();
    palette.setBrush(backgroundRole(), QBrush(QPixmap(QStringLiteral(":/img/k9rx_udk_bak.png"))));
    setPalette(palette);
    setAutoFillBackground(true);
    setUdkColours(labelCurrentUser, Qt::white, Qt::black);
    setUdkColours(labelEditUserLevel, Qt::white, Qt::black);
    labelEditUserLevel->setAutoFillBackground(true);
}

void UserDefinedKeysSetup::postInitialize() {
    // memapi() is virtual, so this cannot move into the constructor, where a derived class's
    // override is not reached yet.
    IMemAPI* api = memapi();
    if (!api)
        return;
    // The slot is named by text and looked up at run time, so renaming it or changing its
    // parameter would still compile.
    CSimpleNotifier* notifier = CSimpleNotifier::Create(
        *api, this, QStringLiteral("00kUK_UserLevel/kUserLevel"), -1, SLOT(userLevelChanged(int)));
    api->MAPI_assignServer(notifier, 0);
}

void UserDefinedKeysSetup::userLevelChanged(int userLevel) {
    static const char* const kLevelNames[] = {"Administrator", "Guest", "Ext.User", "Ext.User"};
    if (userLevel < 0 || userLevel > 3) {
        UdkLook::setFittedText(labelCurrentUser, QString());
        popupEditUserLevel->setLabels(QString());
        return;
    }
    UdkLook::setFittedText(labelCurrentUser, tr(kLevelNames[userLevel]));
    // The labels go in before the selection, since index 2 needs the three-entry list. Levels 2
    // and 3 share the last entry: level 3 shows Ext.User and selects 2, while level 1 gets two
    // entries and selects 1.
    popupEditUserLevel->setLabels(userLevel < 2 ? QStringLiteral("Administrator;Guest")
                                                : QStringLiteral("Administrator;Guest;Ext.User"));
    popupEditUserLevel->setSelection(userLevel < 2 ? userLevel : 2);
}

void UserDefinedKeysSetup::popupEditUserLevelChanged(int) {
    UdkLook::setFittedText(labelEditUserLevel, popupEditUserLevel->text());
}
