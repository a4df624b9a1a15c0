// The common base of the add-on effect editors' forms: the unit number (the index of the Effect
// Editor window that hosts the form), the memory interface hook and the slots through which the
// effect unit's type and utility reach the editor. The editor template overrides memapi and
// effectChanged; Qt forbids a meta-object in a class template, so the slots live here and reach
// the template's overrides through the virtual table.
#pragma once

#include <QWidget>

class IMemAPI;
class IMemAPIxtnd;

class AddOnEffectForm : public QWidget {
    Q_OBJECT
public:
    // The form name as object name while it is built, then the given name; the attribute on.
    AddOnEffectForm(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);

    // The extended memory interface; null in the form itself.
    virtual IMemAPIxtnd* memapi() const { return nullptr; }
    // The effect type the editor is made for (the template learns it); -1 when unknown.
    virtual int effectTypeIndex() const { return -1; }
    // The index (0 to 8) of the Effect Editor window that hosts the editor.
    virtual int unit() const { return m_unit; }
    void setUnit(int unit) { m_unit = unit; }

    // Set once the window carries its locked title, so that it gets it only once.
    bool titleSet() const { return m_titleSet; }
    void setTitleSet(bool set) { m_titleSet = set; }

public slots:
    // The form's own late set-up once the memory interface is there; nothing by default.
    virtual void postInitialize(IMemAPI* memAPI);
    // The editor template decides here whether the window must close.
    virtual void effectChanged() {}
    void effectTypeChanged(int) { effectChanged(); }
    void effectUtilityChanged(int) { effectChanged(); }

protected:
    // The name the window takes once its form is built (absent: empty).
    void takeName(const char* name, Qt::WidgetAttribute attribute);

private:
    int m_unit = 0;
    bool m_titleSet = false;
};
