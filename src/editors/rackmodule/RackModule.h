// The Rack Module window: one rack of the console's virtual rack, chosen with eight rack buttons,
// with the editor of what the rack holds (31-band or flex 15 graphic equaliser, effect) embedded
// in it. The editor is opened through the window server under the window's own sub-id and told
// its unit through its "channel" property; a change of rack or mount type swaps or re-addresses
// it, once per 100 ms burst.
#pragma once

#include <QPointer>
#include <QWidget>

class COnOffButton;
class CSimpleNotifier;
class CValueRangeProxy;
class IMemAPI;
class QFrame;

class RackModule : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRacks = 8;
    static constexpr int kFirstEffectRack = 4;
    static constexpr int kCoalesceMs = 100;
    static constexpr int kWidth = 836;
    static constexpr int kHeight = 468;

    RackModule(QWidget* parent, const char* name);

    virtual IMemAPI* memapi() const { return nullptr; }
    virtual bool isLocked() const { return false; }

    int subId() const { return m_subId; }
    void setSubId(int subId) { m_subId = subId; }
    CValueRangeProxy* rackSelector() const { return m_selector; }
    // The rack shown; the no-value mark before one is given.
    int rack() const;
    int shownMountType() const { return m_shownMountType; }
    int pendingUpdates() const { return m_pending; }
    int swaps() const { return m_swaps; }
    QFrame* pageFrame() const { return m_pageFrame; }
    COnOffButton* rackButton(int n) const { return n >= 1 && n <= kRacks ? m_rackButtons[n - 1] : nullptr; }
    // The embedded editor, null when none.
    QWidget* embeddedEditor() const { return m_embedded.data(); }

public slots:
    virtual void connectSelectionProxy();
    virtual void postInitialize(int ch);
    virtual void performUnitChange();
    virtual void handle_effChange(int sel);
    virtual void handle_geqChange(int sel);
    virtual void handle_typeChange(int rackType);
    virtual void updateUnitChange(int unit);

private:
    void setupForm();
    int read(short element, short param, int channel) const;
    void write(short param, int value);
    void followSelection(int rack, int mountType);

    QFrame* m_main = nullptr;
    QFrame* m_rackNoFrame = nullptr;
    QFrame* m_pageFrame = nullptr;
    COnOffButton* m_rackButtons[kRacks] = {};
    CValueRangeProxy* m_selector = nullptr;
    CSimpleNotifier* m_mountNotifier = nullptr;
    QPointer<QWidget> m_embedded;
    int m_subId = 9;
    int m_shownMountType = 0;
    int m_pending = 1;
    int m_swaps = 0;
    int m_performed = 0;
};
