// What the two link dialogs share as editors of the window server: each receives the rack in
// "channel", runs once through EX_execute (asking only whether to break a link that is set,
// otherwise offering the copy direction or a reset of both linked sides), writes the choice and
// deletes itself. A dialog says which two equaliser sides it links and how their link is written.
#pragma once

#include "IEditorExtensions.h"
#include "Linking.h"

#include <QVector>

class CSimpleNotifier;
class IMemAPI;

class GEQLinkingExtensions : public Linking, public IEditorExtensions {
    Q_OBJECT
    Q_PROPERTY(int channel READ channel WRITE setChannel)
    Q_PROPERTY(QString address READ address WRITE setAddress)
    Q_PROPERTY(int chNameTableOffs READ chNameTableOffs WRITE setchNameTableOffs)
public:
    int channel() const { return m_channel; }
    QString address() const { return m_address; }
    int chNameTableOffs() const { return m_chNameTableOffs; }

    HRESULT ppd_save(QVariant* state) override;
    HRESULT ppd_load(const QVariant* state) override;
    HRESULT EX_postInitialize(IMemAPI* memAPI) override;
    // Asks, writes what was chosen and deletes the dialog later; always 0.
    HRESULT EX_execute() override;
    HRESULT EX_module(IGenericEditorPluginInterface** module) override;

public slots:
    void setChannel(int ch) { m_channel = ch; }
    void setAddress(const QString& addr) { m_address = addr; }
    void setchNameTableOffs(int offset) { m_chNameTableOffs = offset; }

protected:
    // One equaliser side: a rack and 0 for its L (A) parameters, 1 for R (B).
    struct LinkedSide {
        int rack;
        int side;
    };
    // What a dialog links: the two sides, their names, the racks whose link parameter is written
    // (the leading one first) and the link value that makes each side the source.
    struct LinkPlan {
        LinkedSide sides[2];
        QString names[2];
        QVector<int> linkRacks;
        int sourceValues[2];
        // The direction buttons read the names ("%1 -> %2").
        bool namesOnButtons;
    };

    GEQLinkingExtensions(QWidget* parent, const char* name, const QString& address);

    // The plan for the rack in "channel" of an element with the given racks; false when there is
    // nothing to link.
    virtual bool planFor(int channel, int racks, LinkPlan* plan) const = 0;

private:
    void execute();
    void resetBoth(IMemAPI& api, const LinkPlan& plan);

    IMemAPI* m_memAPI = nullptr;
    int m_channel = 0;
    QString m_address;
    int m_chNameTableOffs = 0;
};
