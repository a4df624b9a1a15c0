// The selected-channel window's widget side: the form, the generated send cells and the one-time
// setup. The logic that follows the console's channel builds on it.
#pragma once

#include "Ui_selectedChannel.h"

#include <QList>
#include <QWidget>

class COnOffButton;
class CPopup;
class CSearchablePopup;
class CSimpleNotifier;
class CValueRangeProxy;
class IMemAPI;
class QFrame;

class selectedChannel : public QWidget, public Ui::selectedChannel {
    Q_OBJECT
public:
    static constexpr int NumOfInCh48Model = 48;
    static constexpr int NumOfInCh32Model = 32;
    // The send groups as the generators lay them out.
    static constexpr int kMixCells = 16;
    static constexpr int kMatrixCells = 8;
    static constexpr int kStMonoCells = 3;
    static constexpr int kCellRowGap = 14;

    // Builds the form, names the window (empty for null), switches the attribute on and runs init.
    selectedChannel(QWidget* parent, const char* name, Qt::WidgetAttribute attribute);
    ~selectedChannel() override;

    virtual IMemAPI* memapi() const { return nullptr; }
    virtual bool isLocked() const { return false; }

    // The notifier of the shown channel; null until the window is connected to the memory.
    CValueRangeProxy* channelNotifier() const { return mChannelNotifier; }
    // Installed by the logic that follows the channel once the window is bound to the memory.
    void setChannelNotifier(CValueRangeProxy* notifier) { mChannelNotifier = notifier; }

    QFrame* mixSendGroup() const { return mMixGroup; }
    QFrame* matrixSendGroup() const { return mMatrixGroup; }
    QFrame* stMonoSendGroup() const { return mStMonoGroup; }
    const QList<QWidget*>& mixCells() const { return mMixCells; }
    const QList<QWidget*>& mixPairLabels() const { return mMixPairLabels; }
    const QList<QWidget*>& matrixCells() const { return mMatrixCells; }
    const QList<QWidget*>& matrixPairLabels() const { return mMatrixPairLabels; }
    const QList<QWidget*>& stMonoCells() const { return mStMonoCells; }
    // The binders of the five patch pop-ups, in the order DirectPopup, insertOutInPopup,
    // insertOutOutPopup, insertInPopup, csOutPatchPopup.
    CSearchablePopup* binder(int index) const { return index >= 0 && index < 5 ? mBinders[index] : nullptr; }

    // Shows or hides the PRE button and read-out of both cells of the mix pair whose first cell
    // is pairIndex (from 0) in the mix cells.
    void setMixPairWidgetsVisible(int pairIndex, bool visible);

public slots:
    virtual void init();
    virtual void OnWidgetCreated(QWidget* widget);
    virtual void OnPairCreated(QWidget* widget);
    virtual void OnMatrixCreated(QWidget* widget);
    virtual void OnMatrixPairCreated(QWidget* widget);
    virtual void OnMatrixStMonoCreated(QWidget* widget);
    virtual void updateIcon(int choice);
    virtual void haGainEnabledChange(bool enabled);
    virtual void handle_popupListsCreated(CPopup* popup);
    virtual void preButtonMenuItemSelected(int id, COnOffButton* button);

protected:
    CValueRangeProxy* mChannelNotifier = nullptr;
    int mPendingChannelChanges = 0;
    QFrame* mMixGroup = nullptr;
    QFrame* mMatrixGroup = nullptr;
    QFrame* mStMonoGroup = nullptr;
    QList<QWidget*> mMixCells;
    QList<QWidget*> mMixPairLabels;
    QList<QWidget*> mMatrixCells;
    QList<QWidget*> mMatrixPairLabels;
    QList<QWidget*> mStMonoCells;
    CSearchablePopup* mBinders[5] = {};
    // Kept to be rebound: upper and lower equaliser band type, dynamics filter type, stereo/mono-LCR.
    CSimpleNotifier* mUpperEqType = nullptr;
    CSimpleNotifier* mLowerEqType = nullptr;
    CSimpleNotifier* mFilterType = nullptr;
    CSimpleNotifier* mStMonoLCR = nullptr;
};
