// The form the HALO-7 hall, room and plate editors share: built from the editor's row of the
// design table, it keeps the zoom menu, the grid and the graph's span on one zoom index, slides the
// parameter panel open and shut, and refreshes the reverb-time field whenever the room size
// changes (the reverb time's text depends on it).
#pragma once

#include "AddOnEffectForm.h"
#include "CSimpleNotifier.h"
#include "ReverbDesign.h"
#include "Ui_ReverbForm.h"

#include <QPointer>

class ReverbEffectForm : public AddOnEffectForm {
    Q_OBJECT
public:
    ReverbEffectForm(QWidget* parent, const char* name, Qt::WidgetAttribute attribute,
                     const NS_Reverb::Design& design);

    const Ui_ReverbForm& form() const { return m_ui; }
    const NS_Reverb::Design& design() const { return m_design; }
    CSimpleNotifier* roomSizeNotifier() const { return m_roomSizeNotifier; }

    // 1 while the panel cover is open, else 0.
    virtual int menuStatus() const;

public slots:
    // Once the memory interface is there: the room-size notifier (bound with the rest of the
    // window) and the panel open. Null leaves the panel shut.
    void postInitialize(IMemAPI* memAPI) override;
    virtual void RSizeChanged(int);
    // Opens (n != 0) or shuts the panel at once, without sliding.
    virtual void setMenuStatus(int n);
    virtual void menuStateChanged();

protected:
    virtual void init();

private:
    void makeConnections();

    const NS_Reverb::Design& m_design;
    Ui_ReverbForm m_ui;
    QPointer<CSimpleNotifier> m_roomSizeNotifier;
};
