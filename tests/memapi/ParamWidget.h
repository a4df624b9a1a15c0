/*
 * Reads the bound value from the memory interface when process runs on the main thread, and hands
 * a value that differs from the shown one to userChange. On another thread process only posts a
 * refresh, to be carried out later. The counter mSilent separates the two directions: while it is
 * raised, userChange updates what is shown but writes nothing back.
 */
#pragma once

// A minimal parameter-bound widget, standing in for the widgets of the widget library: it shows
// the value it reads and writes user changes back, as the binding contract asks.

#include "K_Guard.h"
#include "MainThread.h"
#include "TMemProxy.h"
#include "TParamInfo.h"

#include <QWidget>

class ParamWidget : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
public:
    explicit ParamWidget(QWidget* parent = nullptr, const QString& address = QString()) : QWidget(parent) {
        if (!address.isEmpty())
            TMemProxy::setNamedAddress(address);
    }

    int shown = 0;
    int refreshes = 0;
    int lastExtra = -1;
    int userWrites = 0;
    bool signalsWereBlocked = false;

    void connectMemAPI() override {
        if (memAPIReady() && mMemAPI)
            mMemAPI->MAPI_registerObserver(this, observerKey(), nullptr);
    }

    // A user change: written unless the widget is being refreshed.
    void userChange(int value) {
        // Updated before the write, so a refresh raised by that same write finds the value already
        // shown and does not write again.
        shown = value;
        if (mSilent == 0 && mMemAPI && memAPIReady()) {
            ++userWrites;
            mMemAPI->MAPI_setIndParam(element, param, channel, value, mMemAPI->MAPI_dirtyAllFlags(nullptr),
                                      IMemAPI::ePostToConsole);
        }
    }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override {
        if (!memAPIReady() || !mMemAPI)
            return;
        if (!NS_Utilities::mainThreadRunning()) {
            MAPI_postObserverEvent(mMemAPI, this);
            return;
        }
        ++refreshes;
        lastExtra = static_cast<int>(extra);
        signalsWereBlocked = signalsBlocked();
        auto* stream = const_cast<QDataStream*>(reinterpret_cast<const QDataStream*>(data));
        int value = mMemAPI->MAPI_getIndParam(element, param, channel, false, nullptr);
        if (operation == 1) {
            value = mMemAPI->MAPI_getIndParamDefault(element, param, channel, false, nullptr);
        } else if (operation == 2 && stream) {
            TParamInfoReader record(stream);
            // A record for another parameter leaves value as read from memory, so a paste of it
            // brings in nothing.
            if (mMemAPI->MAPI_identicalElements(element, param, record.param, nullptr))
                value = record.value;
        } else if (operation == 3 && stream) {
            TParamInfoWriter(*this, value, stream);
        }
        // Must stay in scope until userChange returns: operation 0 raises mSilent and suppresses
        // the write, while a paste leaves it alone and is written.
        TMemSilentHelper silence(mSilent, operation);
        if (value != shown)
            userChange(value);
    }
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
};
