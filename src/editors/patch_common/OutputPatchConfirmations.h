// The questions before the output side of a patch changes: the ports a bus, a direct out or an
// insert send feeds (several at once, so the questions count them) and the source of one output
// port. Giving a port to a channel takes it from the source that fed it before.
#pragma once

#include "IConfirmUserAction.h"
#include "PatchConfirmFrame.h"

#include <QObject>
#include <QPointer>

class CSearchablePopup;

namespace NSPatchCommon {

// The output ports of a bus (output-patch channel numbering; values in the output-port numbering).
class MultiSelectionOutPatchIConfirmUserAction : public QObject, public NS_Utilities::IConfirmUserAction {
    Q_OBJECT
public:
    MultiSelectionOutPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CSearchablePopup* popup);

    int CUA_accept(QWidget* widget, int oldValue, int newValue) override;
    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int channel, int oldValue,
                                  int newValue);

private:
    QPointer<CSearchablePopup> mPopup;
    IMemAPI* mMemAPI;
};

// The direct-out ports of an input channel (values in the output-port numbering).
class MultiSelectionDirectOutIConfirmUserAction : public QObject, public NS_Utilities::IConfirmUserAction {
    Q_OBJECT
public:
    MultiSelectionDirectOutIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CSearchablePopup* popup);

    int CUA_accept(QWidget* widget, int oldValue, int newValue) override;
    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int channel, int oldValue,
                                  int newValue);

private:
    QPointer<CSearchablePopup> mPopup;
    IMemAPI* mMemAPI;
};

// The insert-send ports of a channel or bus (values in the input-port numbering).
class MultiSelectionInsertOutIConfirmUserAction : public QObject, public NS_Utilities::IConfirmUserAction {
    Q_OBJECT
public:
    MultiSelectionInsertOutIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, CSearchablePopup* popup);

    int CUA_accept(QWidget* widget, int oldValue, int newValue) override;
    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int channel, int oldValue,
                                  int newValue);

private:
    QPointer<CSearchablePopup> mPopup;
    IMemAPI* mMemAPI;
};

// The source of one output port (values in the output-source numbering).
class PortOutPatchIConfirmUserAction : public QObject, public NS_Utilities::IConfirmUserAction {
    Q_OBJECT
public:
    // port counts the ports that exist on the console model from 0.
    PortOutPatchIConfirmUserAction(IMemAPI* memAPI, QWidget* parent, int port);

    int CUA_accept(QWidget* widget, int oldValue, int newValue) override;
    static ConfirmDecision decide(IMemAPI& memAPI, const PatchConfirmPrefs& prefs, int port, int oldValue,
                                  int newValue);
    // The output-port value of port on model: the 48-channel models skip the 16 omni ports they lack.
    static int outputPortValue(int model, int port);

private:
    int mPort;
    IMemAPI* mMemAPI;
};

} // namespace NSPatchCommon
