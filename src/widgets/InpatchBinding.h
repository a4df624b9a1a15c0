// What the phantom-power button and the converter-following gain knob share: they do not bind to
// their own address but to the parameter behind their channel's input patch (the console's own
// head amp or an input of an external converter unit), and follow every change of the patch, of
// the converter ports and of the converter host id.
#pragma once

#include "IMemAPI.h"

#include <QPointer>
#include <QString>

#include <vector>

class CSimpleNotifier;
class QObject;
class TMemProxy;

class InpatchBinding {
public:
    // The converter port settings of 16 channels, the converter host id and the input patch.
    static constexpr int kNotifierCount = 18;
    static constexpr int kPortChannels = 16;

    QString xtraInfo() const { return mXtraInfo; }
    // A different string is stored; a name already translated stays in use.
    void setXtraInfo(const QString& text);
    // Translates xtraInfo once; the base stays -1 while it cannot be translated.
    void parseXtraInfo(IMemAPI& api);
    short baseElement(IMemAPI* api);
    short baseIndex(IMemAPI* api);

    bool notifiersExist() const { return !mPatchNotifier.isNull(); }
    int notifierCount() const;
    // Creates the notifiers for channel, calling slot of owner; notifiers made for another channel
    // are deleted first, so that a rebound widget follows its current channel only.
    void ensureNotifiers(IMemAPI& api, QObject* owner, int channel, const char* slot);

    // Resolves where the channel's setting lives and observes it when the input is fed.
    void connect(IMemAPI& api, TMemProxy& proxy);
    void disconnect(IMemAPI& api, TMemProxy& proxy);

    bool notFed() const { return mNotFed; }
    const IMemAPI::TSingleBaseAddress& resolved() const { return mResolved; }
    // The value behind the patch, 0 when nothing feeds the input.
    int read(IMemAPI& api) const;
    // The value an operation shows: copy writes the resolved address; default and paste go by the
    // widget's own address; refresh and alternative default keep the value read.
    int valueForOperation(IMemAPI& api, TMemProxy& proxy, const quint8* data, int operation) const;

private:
    QString mXtraInfo;
    short mBaseElement = -1;
    short mBaseParam = -1;
    IMemAPI::TSingleBaseAddress mResolved;
    bool mNotFed = true;
    std::vector<QPointer<CSimpleNotifier>> mNotifiers;
    QPointer<CSimpleNotifier> mPatchNotifier;
    int mNotifierChannel = -1;
};
