// The 31-band graphic equaliser window: one rack's equaliser (rack index 0 to 7) with its response
// curve, 31 gain faders and their value fields, the on and flat switches, the rack's input and
// output patches with meters and names, the library button and, while the partner rack holds a
// 31-band equaliser too, the link button.
//
// The rack shown is kept by a passive rack holder; a burst of rack changes re-binds the window
// once, 100 ms after its first change, and a burst of on and flat changes refreshes the faders once.
#pragma once

#include "GEQForm.h"

#include <QPointer>
#include <QVector>
#include <QWidget>

class CFader;
class CLabelDisplay;
class CSearchablePopup;
class CSimpleNotifier;
class CValueRangeProxy;
class IMemAPI;
class TNameObserver;

namespace NSPatchCommon {
class GEQPatchIConfirmUserAction;
class GEQPatchInsInConfirmUserAction;
} // namespace NSPatchCommon

class GEQ : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNoRack = static_cast<int>(0xDEADBEEFu);
    static constexpr int kRacks = 8;
    static constexpr int kCoalesceMs = 100;

    GEQ(QWidget* parent, const char* name, Qt::WindowFlags flags);
    ~GEQ() override;

    virtual IMemAPI* memapi() const { return nullptr; }
    virtual bool isLocked() const { return false; }

    const Ui_GEQ& form() const { return m_ui; }
    CValueRangeProxy* rackHolder() const { return m_rackHolder; }
    // The rack held, kNoRack before one is set.
    int rack() const;
    CSimpleNotifier* flatNotifier() const { return m_flatNotifier; }
    CSearchablePopup* outputSearch() const { return m_outputSearch; }
    const QVector<CFader*>& faders() const { return m_faders; }
    const QVector<CLabelDisplay*>& fields() const { return m_fields; }
    int pendingUnitChanges() const { return m_unitChangeCounter; }
    int pendingFaderRefreshes() const { return m_faderRefreshCounter; }
    // How often the window re-bound and refreshed its faders (for tests and benchmarks).
    int rebinds() const { return m_rebinds; }
    int faderRefreshes() const { return m_faderRefreshes; }

public slots:
    virtual void connectSelectionProxy() {}
    virtual void postInitialize(int ch);
    virtual void setupNameEdit();
    virtual void setInsertInSelection(int v);
    virtual void setInsertOutSelection(int v);
    virtual void doEQFlatDialog();
    virtual void performUnitChange();
    virtual void updateUnitChange(int unit);
    virtual void handle_selGEQChange(int sel);
    virtual void doUpdateGainFaders();
    virtual void updateGainFaders(int value);
    virtual void handle_mountType(int mountType);
    virtual void undoGEQFlat();

signals:
    void rackNoChanged();
    void closePatchConfirmDialog();

protected:
    // Opened low in the workspace, the window moves up until it is all in view.
    void showEvent(QShowEvent* event) override;

private:
    void init();
    void addFaders();
    void pointNameAt(CNameEditor* editor, TNameObserver* observer, int channel);
    void trimPatchPopups(IMemAPI& api, int rack);

    Ui_GEQ m_ui;
    QVector<CFader*> m_faders;
    QVector<CLabelDisplay*> m_fields;
    CSearchablePopup* m_outputSearch = nullptr;
    CSimpleNotifier* m_flatNotifier = nullptr;
    CValueRangeProxy* m_rackHolder = nullptr;
    CSimpleNotifier* m_mountWatch = nullptr;
    int m_unitChangeCounter = 1;
    int m_faderRefreshCounter = 0;
    int m_rebinds = 0;
    int m_faderRefreshes = 0;
    TNameObserver* m_inputNameObserver = nullptr;
    TNameObserver* m_outputNameObserver = nullptr;
    NSPatchCommon::GEQPatchInsInConfirmUserAction* m_inConfirm = nullptr;
    NSPatchCommon::GEQPatchIConfirmUserAction* m_outConfirm = nullptr;
};
