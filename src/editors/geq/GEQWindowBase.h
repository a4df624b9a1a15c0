// What the 31-band and the flex 15 graphic equaliser windows have in common: the rack a window
// shows, kept by a passive rack holder and re-bound once per burst of changes; following the
// console's selected equaliser; each side's patch pop-ups with the channel names under them; the
// 31 gain faders with their value fields; the flat question with its undo step; and the coalesced
// refresh of a side's faders. The 31-band window has one side (the L parameters), the flex 15
// window two (A on L, B on R); a window registers its sides and adds only what is its own.
#pragma once

#include "GEQForm.h"
#include "RackPatchPopups.h"

#include <QPoint>
#include <QPointer>
#include <QTimer>
#include <QVector>
#include <QWidget>

class CFader;
class CLabelDisplay;
class CNameEditor;
class COnOffButton;
class CPopup;
class CSearchablePopup;
class CSimpleNotifier;
class CValueRangeProxy;
class IMemAPI;
class StateDisplayWidget;
class TNameObserver;

namespace NS_Utilities {
class IConfirmUserAction;
} // namespace NS_Utilities

class GEQWindowBase : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNoRack = static_cast<int>(0xDEADBEEFu);
    static constexpr int kRacks = 8;
    static constexpr int kCoalesceMs = 100;
    static constexpr int kBands = NSGEQForm::kBands;

    // One side of an equaliser: its controls, built by the window's form, and its refresh state.
    struct Side {
        StateDisplayWidget* faderPanel = nullptr;
        COnOffButton* eqflat = nullptr;
        COnOffButton* onoff = nullptr;
        CPopup* inputMenu = nullptr;
        CPopup* outputMenu = nullptr;
        CNameEditor* inputName = nullptr;
        CNameEditor* outputName = nullptr;
        QVector<CFader*> faders;
        QVector<CLabelDisplay*> fields;
        CSearchablePopup* outputSearch = nullptr;
        CSimpleNotifier* flat = nullptr;
        TNameObserver* inputObserver = nullptr;
        TNameObserver* outputObserver = nullptr;
        int gainRefreshCounter = 0;
        int refreshes = 0;
        // 0 for the L parameters and the rack's first input, 1 for R and the second.
        int index = 0;
        // The rack strip's name for the side, whose patch rules it follows.
        NSRackPatch::PatchType patchType = NSRackPatch::k31GEQ;
        // The window's slot that gathers a refresh of this side's faders.
        const char* refreshSlot = nullptr;
    };

    GEQWindowBase(QWidget* parent, Qt::WindowFlags flags);
    ~GEQWindowBase() override;

    virtual IMemAPI* memapi() const { return nullptr; }
    virtual bool isLocked() const { return false; }

    // The sides in order: one on the 31-band window, A and B on the flex 15 window.
    int sideCount() const { return m_sides.size(); }
    const Side& side(int index) const { return *m_sides.at(index); }
    COnOffButton* linkButton() const { return m_linkButton; }
    COnOffButton* libraryButton() const { return m_libraryButton; }
    CValueRangeProxy* rackHolder() const { return m_rackHolder; }
    // The rack held, kNoRack before one is set.
    int rack() const;
    int pendingUnitChanges() const { return m_unitChangeCounter; }
    // How often the window re-bound since it opened.
    int rebinds() const { return m_rebinds; }

public slots:
    virtual void connectSelectionProxy() {}
    // Binds the window once, with a memory interface; ch is a rack whose mount need not be watched.
    virtual void postInitialize(int ch);
    virtual void setupNameEdit();
    virtual void performUnitChange();
    virtual void updateUnitChange(int unit);
    virtual void handle_selGEQChange(int sel);

signals:
    void rackNoChanged();
    void closePatchConfirmDialog();

protected:
    // Opened low in the workspace, the window moves up until it is all in view.
    void showEvent(QShowEvent* event) override;

    // Registers a side, in side order, and adds its 31 faders to its fader panel and their value
    // fields to fieldParent (the first at firstField, those of the odd bands one row lower), named
    // "fader_N" and "value_N" or, with a tag, "fader_<tag>_N" and "value_<tag>_N".
    void addSide(Side& side, NSRackPatch::PatchType type, const char* refreshSlot, QWidget* fieldParent,
                 QPoint firstField, const QString& tag);
    // Once the side's pop-ups exist: their font and groups, and the searchable output pop-up.
    void preparePatchPopups(Side& side);
    void setButtons(COnOffButton* link, COnOffButton* library);

    // What the windows add to the binding: the notifiers of their own parameters (after the flat
    // notifiers), the patch confirmations of a side, and watches of other racks.
    virtual void watchOwnParameters(IMemAPI&) {}
    virtual void confirmPatches(IMemAPI* api, Side& side) = 0;
    virtual void watchOtherRacks(IMemAPI&, int) {}
    // After a re-binding: whatever the window shows of the new rack.
    virtual void rebound() = 0;

    template <class InConfirm, class OutConfirm> void installConfirmations(IMemAPI* api, Side& side);

    // The name field under a pop-up, for a raw value of the side's input or output pop-up.
    void showInputName(Side& side, int value);
    void showOutputName(Side& side, int value);

    // Asks whether to reset the side's gains; on Yes takes the snapshot and flattens the side.
    void askFlat(Side& side, const QString& question);

    // Counts a change; the first of a burst runs slot kCoalesceMs later.
    template <class Window> void coalesce(int& counter, Window* window, void (Window::*slot)());
    // Refreshes the side's faders from memory: disabled while the side is off, and, when no band
    // is left (bandsLeft 0), the bands at 0 dB as well; bandsLeft -1 means no limit.
    void refreshFaders(Side& side, int bandsLeft);

    // A valid rack held, else rack index 0.
    int rackOrFirst() const;

private:
    void setConfirmations(Side& side, NS_Utilities::IConfirmUserAction* in,
                          NS_Utilities::IConfirmUserAction* out);
    void trimPatchPopups(IMemAPI& api, Side& side);

    // Into the sides of the window built on this one: not to be walked once its destructor ran.
    QVector<Side*> m_sides;
    // The pop-ups given a confirmation, for the destructor.
    QVector<QPointer<CPopup>> m_confirmedPopups;
    COnOffButton* m_linkButton = nullptr;
    COnOffButton* m_libraryButton = nullptr;
    CValueRangeProxy* m_rackHolder = nullptr;
    int m_unitChangeCounter = 1;
    int m_rebinds = 0;
};

template <class InConfirm, class OutConfirm>
void GEQWindowBase::installConfirmations(IMemAPI* api, Side& side) {
    setConfirmations(side, new InConfirm(api, this, side.inputMenu),
                     new OutConfirm(api, this, side.outputSearch));
}

template <class Window> void GEQWindowBase::coalesce(int& counter, Window* window, void (Window::*slot)()) {
    if (counter++ == 0)
        QTimer::singleShot(kCoalesceMs, window, slot);
}
