// The selected-channel window's widget side: the form, the generated send cells and the one-time
// setup. The logic that follows the console's channel builds on it.
#pragma once

#include "Ui_selectedChannel.h"

#include <QList>
#include <QWidget>

class CDial;
class COnOffButton;
class CPopup;
class CSearchablePopup;
class CSimpleNotifier;
class CValueRangeProxy;
class IMemAPI;
class IMemAPIxtnd;
class TMemProxy;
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

    // Kind mask of a selected-channel number: 1 input channel, 2 stereo input, 8 mix, 0x10 matrix,
    // 0x20 stereo, 0x40 mono, 0 outside 0 to 82.
    static unsigned short setMask(int channel);
    // The channel within its kind; -1 outside 0 to 82.
    static int eachModeCh(int channel);
    static constexpr unsigned short kInputKinds = 0x7;
    static constexpr unsigned short kInputChannel = 0x1;
    static constexpr unsigned short kStereoInput = 0x2;
    static constexpr unsigned short kMix = 0x8;
    static constexpr unsigned short kMatrix = 0x10;
    static constexpr unsigned short kStereo = 0x20;
    static constexpr unsigned short kMono = 0x40;
    static constexpr int kChannelCount = 83;

    // Rebinds the form to a widget's new named address for the shown channel.
    virtual void setConnection(TMemProxy* widget, const QString& namedAddress);
    // Closes every open pop-up grid of the form.
    virtual void cancelPopups();
    // The channel choices for the console model.
    virtual void createChScreen();
    void updateHAGroup(int channel);
    // The upper-band mode: kKeySelectEQUpper for a mix or stereo, 0 otherwise.
    virtual int upperMode();
    // Key-in sources of a dynamics section for a channel and its pair state.
    virtual void setSourcePopup(CPopup* popup, unsigned channel, bool paired);
    void changeDynamics1Popuplabel(int channel);
    void updateDynamicsPopupLabel(int channel);
    void recallDynamicsLibrary(int dynaType, int extId);
    // Name, pan and balance.
    static QString evenNumber(int index);
    bool pairModeUpdate();
    void setNameEditLabel(int channel);
    void change_PanBalance();
    void setBalance(bool tf);
    void setPan(bool tf);
    void outputBalance(int channel);
    void updateLCR(int channel);
    // Meters.
    bool isPairMixMatrix();
    bool getIsSingeMeterMode();
    static void getStereoChString(int channel, QString& left, QString& right);
    void changeMeterAddr(int point);
    void change_Dyna1InOutMeter();
    void change_Dyna2InOutMeter();
    void dyanmicsGRMeterState(int channel);
    void changeMeterKind(int type, int on);
    // The channel the form shows; -1 before the first rebinding.
    int shownChannel() const { return mShownChannel; }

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
    // Shows the icon the pop-up holds for the channel; the argument (the pop-up's signal) is not read.
    virtual void updateIcon(int);
    virtual void haGainEnabledChange(bool enabled);
    virtual void handle_popupListsCreated(CPopup* popup);
    virtual void preButtonMenuItemSelected(int id, COnOffButton* button);
    // Creates the notifiers and binders once the form has a memory interface.
    virtual void postInitialize(int);
    virtual void handle_channelChanged(int);
    virtual void perform_channelChange();
    virtual void prevChannel();
    virtual void nextChannel();
    virtual void handle_chOnOffChange(int on);
    virtual void handle_patchInInsertChange(int value);
    virtual void handle_selChLinkChange();

    virtual void syncMixPairs();
    virtual void syncMatrixPairs();
    virtual void syncMixMatrixPairs(QList<QWidget*>& dials, QList<QWidget*>& pairLabels, bool mix);
    virtual void setMixPairEnabled(QList<QWidget*>& cells, int index, bool enabled);
    virtual void setMixDialEnabled(unsigned short mask);
    virtual void busModeChanged(int);
    virtual void handle_pairModeChange(int v);
    virtual void handle_pair_mode_change(int v);
    virtual void StMonoLCRChange(int v);
    virtual void upperEQTypeChanged(int type);
    virtual void lowerEQTypeChanged(int type);
    virtual void filterModeChanged(int type);
    virtual void popupDynamics1TypeChange(int type);
    virtual void popupDynamics2TypeChange(int type);
    virtual void dynamics1TypeChange(int type);
    virtual void dynamics2TypeChange(int type);
    virtual void change_InputOutputMeter(QList<QWidget*>& widgetList, QString& leftAdress,
                                         QString& rightAdress);
    virtual void inputMeterModeChange(int point);
    virtual void outputMeterModeChange(int point);
    virtual void handleGateMeterOnOff(int on);
    virtual void handleCompMeterOnOff(int on);

signals:
    // After each rebinding, with the channel now shown.
    void channelRebound(int channel);

protected:
    IMemAPIxtnd* xtnd() const;
    // 0 K9RX-32, 1 K9RX-48, 2 K9RX-48ES; 0 without the extended interface.
    int modelType() const;
    bool is48Model() const;
    void updateFaderKnob(int channel, bool on);
    void setBandType(int type, QFrame* qGroup, CDial* gain, const QString& gainAddress,
                     const QString& filterAddress);
    // Shows a type in its pop-up without taking it as the user's choice.
    void showDynamicsType(CPopup* popup, int type);
    int meteredChannel() const;
    bool balanceShown(int channel, bool paired) const;
    void applySectionRules(unsigned short mask);

    CValueRangeProxy* mChannelNotifier = nullptr;
    CSimpleNotifier* mChOnNotifier = nullptr;
    int mShownChannel = -1;
    bool mShowingDynamicsType = false;
    // The K9RX-32 trims of the channel and input-patch choices, each done once.
    bool mChoicesTrimmed = false;
    bool mInPatchExtrasTrimmed = false;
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
