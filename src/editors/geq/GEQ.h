// The 31-band graphic equaliser window: one rack's equaliser (rack index 0 to 7) with its response
// curve, 31 gain faders and their value fields, the on and flat switches, the rack's input and
// output patches with meters and names, the library button and, while the partner rack holds a
// 31-band equaliser too, the link button.
//
// The rack shown is kept by a passive rack holder; a burst of rack changes re-binds the window
// once, 100 ms after its first change, and a burst of on and flat changes refreshes the faders once.
#pragma once

#include "GEQForm.h"
#include "GEQWindowBase.h"

class GEQ : public GEQWindowBase {
    Q_OBJECT
public:
    GEQ(QWidget* parent, const char* name, Qt::WindowFlags flags);

    const Ui_GEQ& form() const { return m_ui; }
    CSimpleNotifier* flatNotifier() const { return m_side.flat; }
    CSearchablePopup* outputSearch() const { return m_side.outputSearch; }
    const QVector<CFader*>& faders() const { return m_side.faders; }
    const QVector<CLabelDisplay*>& fields() const { return m_side.fields; }
    int pendingFaderRefreshes() const { return m_side.gainRefreshCounter; }
    // How often the window refreshed its faders since it opened.
    int faderRefreshes() const { return m_side.refreshes; }

public slots:
    virtual void setInsertInSelection(int v);
    virtual void setInsertOutSelection(int v);
    virtual void doEQFlatDialog();
    virtual void doUpdateGainFaders();
    virtual void updateGainFaders(int value);
    virtual void handle_mountType(int mountType);

protected:
    void confirmPatches(IMemAPI* api, Side& side) override;
    // The link button shows while the partner rack holds a 31-band equaliser: every other rack's
    // mount is watched.
    void watchOtherRacks(IMemAPI& api, int ch) override;
    void rebound() override;

private:
    Ui_GEQ m_ui;
    Side m_side;
};
