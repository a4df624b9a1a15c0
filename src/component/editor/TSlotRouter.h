// One per menu action: carries the add-on and the sub-id of the editor that the action opens to
// the window server, together with the modifier keys held when it was chosen.
#pragma once

#include <QObject>

struct TAddOnDescriptor;

class TSlotRouter : public QObject {
    Q_OBJECT
public:
    TSlotRouter(TAddOnDescriptor* descriptor, int subId, QObject* parent);

    TAddOnDescriptor* descriptor() const { return m_descriptor; }
    int subId() const { return m_subId; }

public slots:
    void menuActionRouter();

signals:
    void trigger_editor_helper(quint32 subId, TAddOnDescriptor* descriptor, quint32 modifierFlags);

private:
    TAddOnDescriptor* m_descriptor;
    int m_subId;
};
