// The Effect Editor window: one effect unit, whatever effect it holds. The strip on the left shows
// the unit's rack patches with meters and names, its type, title, bypass, cue, library, mix
// balance and tempo; the page stack on the right shows either the generic page (32 knobs named and
// bound for the type, and the control groups some types use) or the add-on page with the embedded
// editor of an add-on effect type.
//
// A change of unit, type or page is counted and refreshed once, 100 ms after the first change.
#pragma once

#include "EffectForm.h"

#include <QLabel>
#include <QPointer>
#include <QVector>
#include <QWidget>

#include <functional>
#include <map>
#include <optional>
#include <utility>

class CPopup;
class CSearchablePopup;
class CSimpleNotifier;
class CValueRangeProxy;
class IMemAPI;
class IMemAPIxtnd;
class TNameObserver;

namespace NSPatchCommon {
class EffectInPatchConfirm;
class MultiSelectionEffectOutPatchConfirm;
} // namespace NSPatchCommon

// Names the group widget, name label and value label of a display item; "void" names none.
void getEffectParamString(int item, QString& group, QString& nameLabel, QString& valueLabel);

class EFFECT : public QWidget {
    Q_OBJECT
public:
    using PageChoices = std::map<std::pair<int, int>, bool>;
    // Milliseconds on a monotonic clock; tests give their own.
    using TapClock = std::function<qint64()>;

    static constexpr int kDisplayItems = 92;
    static constexpr int kUnsetUnit = static_cast<int>(0xDEADBEEFu);
    static constexpr int kUnitChangeDelayMs = 100;
    static constexpr int kTapLimit = 3;
    static constexpr int kTone9Code = 56;

    EFFECT(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~EFFECT() override;

    virtual void set(float intervalMs);
    virtual void clear();
    virtual int elapsedMs();
    virtual IMemAPI* memapi() const { return nullptr; }
    virtual bool isLocked() const { return false; }

    int subId() const { return m_subId; }
    void setSubId(int subId) { m_subId = subId; }
    // The unit shown, 0xDEADBEEF before one is given.
    int unit() const;
    CValueRangeProxy* unitFollower() const { return m_follower; }
    COnOffButton* libraryButton() const { return m_ui.library_button; }
    const Ui_EFFECT& form() const { return m_ui; }
    int pendingUnitChanges() const { return m_unitChangeCounter; }
    int refreshCount() const { return m_refreshes; }
    QWidget* embeddedEditor() const { return m_embedded.data(); }
    CSearchablePopup* leftOutputSearch() const { return m_leftOutputSearch; }
    CSearchablePopup* rightOutputSearch() const { return m_rightOutputSearch; }
    const QVector<float>& tapHistory() const { return m_tapHistory; }
    void setTapClock(TapClock clock) { m_tapClock = std::move(clock); }

public slots:
    virtual void connectSelectionProxy() {}
    virtual void postInitialize(int ch);
    virtual void setupNameEdit();
    virtual void handle_in1Change(int value);
    virtual void handle_in2Change(int value);
    virtual void handle_in3Change(int value);
    virtual void handle_in4Change(int value);
    virtual void performUnitChange();
    virtual void handle_popupTypeChange(int effectTypeIndex);
    virtual void handle_typeChange(int effectTypeIndex);
    virtual void handle_selEffChange(int sel);
    virtual void updateUnitChange(int unit);
    virtual void tapTime();
    virtual void handle_FrzPrgBarChanged(int value);
    virtual void FreezeRecEvent();
    virtual void FreezePlayPressEvent();
    virtual void FreezePlayReleaseEvent();
    virtual void setInLabelColor(int, CPopup* popup);
    virtual void setOutLabelColor(int, CPopup* popup);
    virtual void handle_TONE9doFlat();
    virtual void handle_pageChange(bool on);
    virtual void handle_Halo7RoomSizeChanged(int value);
    virtual void handle_selChLinkChange();

signals:
    void elapsedBPM(int bpm);
    void closePatchConfirmDialog();

protected:
    // The page choice per (unit, type) shared by the windows of one add-on.
    virtual PageChoices& pageChoices() { return m_ownPageChoices; }
    IMemAPIxtnd* xtnd() const;
    // The watch on the unit's rack mount type; replaced for every new unit.
    void watchRackMount(int unit);

private:
    struct KnobItem {
        QPointer<QWidget> group;
        QPointer<QLabel> nameLabel;
        QPointer<QLabel> valueLabel;
    };

    void init();
    void connectForm();
    void addKnobs();
    void resolveDisplayItems();
    void showEffectType(IMemAPIxtnd& api, int unit, int index);
    void showParameters(IMemAPIxtnd& api, int unit);
    void showAddOnEditor(IMemAPIxtnd& api, int unit, int code, int index);
    // MAPI_assignServer on the window for the unit.
    void bindToUnit(IMemAPI& api, int unit);
    void bindMeters(IMemAPI& api, int unit);
    void trimPatchPopups(IMemAPIxtnd& api, int unit);
    void setupPatchControls(IMemAPIxtnd& api);
    void pointNameAt(int which, int channel);
    void sendFreezeTrigger(const char* what, bool press);
    int typeCode(IMemAPI& api, int unit) const;
    int displayIndex(IMemAPIxtnd& api, int code) const;
    bool unitValid(int unit) const { return unit >= 0 && unit <= 3; }

    Ui_EFFECT m_ui;
    CValueRangeProxy* m_follower = nullptr;
    int m_subId = 9;
    int m_unitChangeCounter = 1;
    int m_refreshes = 0;
    bool m_refreshing = false;
    TapClock m_tapClock;
    std::optional<qint64> m_lastTap;
    QVector<float> m_tapHistory;
    int m_tapLimit = kTapLimit;
    CDial* m_knob1 = nullptr;
    TNameObserver* m_nameObservers[4] = {nullptr, nullptr, nullptr, nullptr};
    CSearchablePopup* m_rightOutputSearch = nullptr;
    CSearchablePopup* m_leftOutputSearch = nullptr;
    NSPatchCommon::EffectInPatchConfirm* m_inConfirm[2] = {nullptr, nullptr};
    NSPatchCommon::MultiSelectionEffectOutPatchConfirm* m_outConfirm[2] = {nullptr, nullptr};
    CSimpleNotifier* m_mountWatch = nullptr;
    KnobItem m_items[kDisplayItems];
    QPointer<QWidget> m_embedded;
    PageChoices m_ownPageChoices;
};
