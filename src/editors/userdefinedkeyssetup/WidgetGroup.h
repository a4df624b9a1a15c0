// The frame of one user-defined key: the key's function and parameters, stored in the memory of the
// user that the window's edit level selects, shown as names from the key function tree (or a page
// bookmark's name), and changed through the Parameter List dialog.
#pragma once

#include "Ui_WidgetGroup.h"

#include <QWidget>

class CSimpleNotifier;
class IMemAPI;
class IMemAPIxtnd;

class WidgetGroup : public QWidget, public Ui::WidgetGroup {
    Q_OBJECT
public:
    WidgetGroup(QWidget* parent, const char* name, Qt::WindowFlags flags);

    // Makes the three notifiers, unbound until the first edit level arrives.
    virtual void postInitialize(int keyNo, IMemAPI* memAPI);
    virtual int no() const { return m_keyNo; }
    virtual int editUserLevel() const { return m_editLevel; }
    virtual void setLabelText(int function, int parameter1, int parameter2);

    CSimpleNotifier* functionNotifier() const { return m_notifiers[0]; }
    CSimpleNotifier* parameter1Notifier() const { return m_notifiers[1]; }
    CSimpleNotifier* parameter2Notifier() const { return m_notifiers[2]; }

public slots:
    // Binds the frame to the keys of the edit level (0 administrator, 1 guest, 2 the keys in use).
    virtual void editUserLevelChanged(int userLevel);
    virtual void functionChanged(int);
    virtual void openParameterListDlg();

protected:
    virtual void init();

private:
    IMemAPIxtnd* m_memAPI = nullptr;
    int m_keyNo = 0;
    int m_editLevel = 0;
    CSimpleNotifier* m_notifiers[3] = {nullptr, nullptr, nullptr};
    bool m_updating = false;
};
