// The User Defined Keys Setup window's form: the edit-level pop-up, the logged-in user's level and
// the twelve places of the key frames. It follows the console's user level once it has a memory
// interface.
#pragma once

#include "Ui_UserDefinedKeysSetup.h"

#include <QWidget>

class IMemAPI;

class UserDefinedKeysSetup : public QWidget, public Ui::UserDefinedKeysSetup {
    Q_OBJECT
public:
    UserDefinedKeysSetup(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

    // Follows the console's user level through a notifier.
    virtual void postInitialize();
    // The form alone has none.
    virtual IMemAPI* memapi() const { return nullptr; }

public slots:
    virtual void userLevelChanged(int userLevel);
    virtual void popupEditUserLevelChanged(int userLevel);

private:
    void init();
};
