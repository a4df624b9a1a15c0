// The select key of a channel strip: lit while its channel is the console's selected channel,
// pressing it selects the channel. An unlit button blinks, in step with every other blinking
// widget, while its channel belongs with the selected one (same channel group, or pair partner).
#pragma once

#include "COnOffButton.h"

#include <QMetaObject>

class CSimpleNotifier;

class CSelectButton : public COnOffButton {
    Q_OBJECT
    Q_PROPERTY(uint selBaseOffset READ selBaseOffset WRITE setselBaseOffset)
public:
    // The select value until the button is connected.
    static constexpr quint16 kUnconnected = 0x7FFF;

    explicit CSelectButton(QWidget* parent = nullptr, const char* name = nullptr);
    ~CSelectButton() override;

    uint selBaseOffset() const { return mBaseOffset; }
    quint16 selectValue() const { return mSelectValue; }
    bool pairMode() const { return mPairMode; }
    bool blinkingMode() const override { return mBlinking; }
    CSimpleNotifier* pairNotifier() const { return mPair; }
    CSimpleNotifier* channelGroupNotifier() const { return mChannelGroup; }
    CSimpleNotifier* selectedGroupNotifier() const { return mSelectedGroup; }

    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void handleStateChanged(bool on) override;
    void pairModeChanged(int value);
    void chGroupChanged(int value);
    void selGroupChanged(int value);
    void checkBlinkState();
    void doBlink();
    void stopBlinking();
    void setselBaseOffset(uint value) { mBaseOffset = static_cast<quint16>(value); }

private:
    bool ready() const { return memAPIReady() && mMemAPI; }
    int selectedChannel() const;
    void startBlinking();
    void deleteNotifiers();

    quint16 mSelectValue = kUnconnected;
    quint16 mBaseOffset = 0;
    bool mBlinking = false;
    bool mPairMode = false;
    CSimpleNotifier* mPair = nullptr;
    CSimpleNotifier* mChannelGroup = nullptr;
    CSimpleNotifier* mSelectedGroup = nullptr;
    QMetaObject::Connection mBlinkConnection;
};
