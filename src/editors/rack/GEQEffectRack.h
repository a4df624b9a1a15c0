// One rack unit of the GEQ / EFFECT page: its number, what is mounted in it (nothing, a 31-band or
// flex 15 graphic equaliser, or in racks 5-8 an effect), the mounted module's patches, switches,
// meters and either a miniature of the equaliser's faders or the effect's type, icon and title. A
// double-click on the module opens the Rack Module window for this rack.
#pragma once

#include "GEQEffectRackForm.h"
#include "RackPatchPopups.h"

#include <QMap>
#include <QPixmap>
#include <QPoint>
#include <QVector>
#include <QWidget>

#include <memory>

class CPopup;
class CSearchablePopup;
class CSimpleNotifier;
class IMemAPI;
class RackAddOn;
class TNameObserver;

namespace NS_Utilities {
class IConfirmUserAction;
}

// Where a miniature's knob goes: the top of a 31-band knob, of a flex 15 side A or side B knob, for
// a band gain (clamped to +-150), below the frame offset.
namespace NSRackMiniature {
int knobY31(int gain, int frameOffset);
int knobYFlexA(int gain, int frameOffset);
int knobYFlexB(int gain, int frameOffset);
int knobX(int band);
// The flex 15 background frame: 0 both sides on, 1 only A, 2 only B, 3 both off.
int flexFrame(int onA, int onB);
// The effect unit the console selection moves to before the Rack Module window opens: mounts are
// the mount types of racks 4 to 7.
int nextEffectUnit(int current, const int (&mounts)[4]);
} // namespace NSRackMiniature

class GEQEffectRack : public QWidget, public Ui_GEQEffectRack {
    Q_OBJECT
public:
    static constexpr int kWidth = 513;
    static constexpr int kHeight = 61;
    static constexpr int kRacks = 8;
    static constexpr int kFirstEffectRack = 4;
    static constexpr int kBands = 31;

    struct KnobDraw {
        QPoint at;
        bool on;
    };

    GEQEffectRack(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~GEQEffectRack() override;

    virtual bool isValid() const;
    virtual void setRackNo(int rack);
    int getNo() const { return m_rack; }
    virtual void postInitialize();
    virtual void preparePopupMenus();
    virtual void draw31GEQKnobs() const;
    virtual void drawFlex15GEQKnobs() const;
    virtual IMemAPI* memapi() const { return nullptr; }
    virtual RackAddOn* owner() const { return nullptr; }

    CPopup* getPatchPopup(NSRackPatch::IODirection direction, NSRackPatch::PatchType type) const;
    QLabel* getPatchLabel(NSRackPatch::IODirection direction, NSRackPatch::PatchType type) const;
    TNameObserver* getPatchNameObserver(NSRackPatch::IODirection direction,
                                        NSRackPatch::PatchType type) const;
    CSearchablePopup* searchablePopup(NSRackPatch::PatchType type) const { return m_searchable.value(type); }
    bool isPrepared(int mountType) const { return m_prepared.value(mountType, false); }

    // What the last miniature draws put where, and how often each miniature was drawn.
    const QVector<KnobDraw>& last31Knobs() const { return m_last31; }
    const QVector<KnobDraw>& lastFlexKnobs() const { return m_lastFlex; }
    int draws31() const { return m_draws31; }
    int drawsFlex() const { return m_drawsFlex; }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    virtual void mountModulePopupSelectionChanged(int);
    virtual void mountTypeChanged(int mountType);
    virtual void slot31GEQGainChanged(int, CSimpleNotifier*);
    virtual void slotFlex15GEQGainChanged(int, CSimpleNotifier*);
    virtual void slotPopupInputPatchSelectionChanged(int, CPopup* popup);
    virtual void popupOutputPatchChanged(int, CPopup* popup);
    virtual void updateWidgets();
    virtual void slotOnOff31GEQClicked();
    virtual void slotOnOffEffectStateChanged();

private:
    void init();
    // Fits the small texts to their fields once the window server has set the window's font size.
    void fitTexts();
    int read(short element, short param, short channel) const;
    void prepareOutputs(int mountType);
    void showPatchName(CPopup* popup, const QString& address, int channel);
    void openRackModule(bool onEffect, bool locked);
    void schedule31Redraw();
    void scheduleFlexRedraw();
    void dropRackBindings();

    int m_rack = -1;
    CPopup* m_popups[NSRackPatch::kDirections][NSRackPatch::kPatchTypes] = {};
    QLabel* m_labels[NSRackPatch::kDirections][NSRackPatch::kPatchTypes] = {};
    TNameObserver* m_nameObservers[NSRackPatch::kDirections][NSRackPatch::kPatchTypes] = {};
    QMap<QWidget*, TNameObserver*> m_observerOf;
    QMap<int, CSearchablePopup*> m_searchable;
    QMap<int, bool> m_prepared;
    QPixmap m_untouched31;
    QPixmap m_untouchedFlex;
    QPixmap m_knobOn;
    QPixmap m_knobOff;
    // What setRackNo made, dropped when the strip is numbered again.
    QVector<QObject*> m_rackBindings;
    std::vector<std::unique_ptr<NS_Utilities::IConfirmUserAction>> m_plainConfirmations;
    bool m_31Pending = false;
    bool m_flexPending = false;
    mutable QVector<KnobDraw> m_last31;
    mutable QVector<KnobDraw> m_lastFlex;
    mutable int m_draws31 = 0;
    mutable int m_drawsFlex = 0;
};
