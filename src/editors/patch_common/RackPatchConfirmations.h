// The questions before a rack unit's patches change: what feeds a graphic equaliser's or an
// effect's inputs and where their outputs go. Inserting a unit into a channel takes two patches,
// and either may take something from another patch.
#pragma once

#include "IConfirmUserAction.h"
#include "PatchConfirmFrame.h"

#include <QObject>
#include <QPointer>

class CPopup;
class CSearchablePopup;

namespace NSPatchCommon {

// Where a graphic equaliser's output goes (the pop-up's channel is the rack input index 0-15;
// values in the rack-destination numbering). The destination's input patch may be taken over.
class GEQPatchIConfirmUserAction : public QObject, public NS_Utilities::IConfirmUserAction {
    Q_OBJECT
public:
    GEQPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CSearchablePopup* popup);

    int CUA_accept(QWidget* widget, int oldValue, int newValue) override;
    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int rackInput,
                                  int oldValue, int newValue);

private:
    QPointer<CSearchablePopup> mPopup;
    IMemAPI* mMemAPI;
};

// The same for a flexible 15-band equaliser, which goes into a channel at its insert return.
class Flex15GEQPatchInsertOutConfirmUserAction : public QObject, public NS_Utilities::IConfirmUserAction {
    Q_OBJECT
public:
    Flex15GEQPatchInsertOutConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CSearchablePopup* popup);

    int CUA_accept(QWidget* widget, int oldValue, int newValue) override;
    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int rackInput,
                                  int oldValue, int newValue);

private:
    QPointer<CSearchablePopup> mPopup;
    IMemAPI* mMemAPI;
};

// What feeds a graphic equaliser's input (the pop-up is bound to the unit's rack source, channel
// the unit 0-7; values in the output-source numbering). An insert send may already feed an
// equaliser.
class GEQPatchInsInConfirmUserAction : public QObject, public NS_Utilities::IConfirmUserAction {
    Q_OBJECT
public:
    GEQPatchInsInConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CPopup* popup);

    int CUA_accept(QWidget* widget, int oldValue, int newValue) override;
    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int unit, int oldValue,
                                  int newValue);

private:
    QPointer<CPopup> mPopup;
    IMemAPI* mMemAPI;
};

// The same for a flexible 15-band equaliser's input.
class Flex15GEQPatchInsertInputConfirmUserAction : public QObject, public NS_Utilities::IConfirmUserAction {
    Q_OBJECT
public:
    Flex15GEQPatchInsertInputConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CPopup* popup);

    int CUA_accept(QWidget* widget, int oldValue, int newValue) override;
    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int unit, int oldValue,
                                  int newValue);

private:
    QPointer<CPopup> mPopup;
    IMemAPI* mMemAPI;
};

// What feeds an effect unit's input (the pop-up is bound to its rack source; values in the
// output-source numbering). Held by the window that makes it; its question is closed by the closing
// object's closePatchConfirmDialog(), and without one it stays open until answered.
class EffectInPatchConfirm : public NS_Utilities::IConfirmUserAction {
public:
    EffectInPatchConfirm(IMemAPI* memAPI, CPopup* popup, QObject* closer = nullptr);
    ~EffectInPatchConfirm() override;
    EffectInPatchConfirm(const EffectInPatchConfirm&) = delete;
    EffectInPatchConfirm& operator=(const EffectInPatchConfirm&) = delete;

    int CUA_accept(QWidget* widget, int oldValue, int newValue) override;
    // The pop-up's bound address: the unit's rack source.
    struct RackSource {
        int element = -1;
        int param = -1;
        int channel = kNoChannel;
    };
    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, const RackSource& source,
                                  int oldValue, int newValue);

private:
    IMemAPI* mMemAPI;
    QPointer<CPopup> mPopup;
    QPointer<QObject> mCloser;
};

// Where an effect output goes, several destinations at once (the pop-up's channel is the rack input
// index, 8-15 for the effect units; values in the rack-destination numbering).
class MultiSelectionEffectOutPatchConfirm : public NS_Utilities::IConfirmUserAction {
public:
    MultiSelectionEffectOutPatchConfirm(IMemAPI* memAPI, CSearchablePopup* popup, QObject* closer = nullptr);
    ~MultiSelectionEffectOutPatchConfirm() override;
    MultiSelectionEffectOutPatchConfirm(const MultiSelectionEffectOutPatchConfirm&) = delete;
    MultiSelectionEffectOutPatchConfirm& operator=(const MultiSelectionEffectOutPatchConfirm&) = delete;

    int CUA_accept(QWidget* widget, int oldValue, int newValue) override;
    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int rackInput,
                                  int oldValue, int newValue);

private:
    IMemAPI* mMemAPI;
    QPointer<CSearchablePopup> mPopup;
    QPointer<QObject> mCloser;
};

} // namespace NSPatchCommon
