#pragma once

#include "CSimpleNotifier.h"

// A notifier with a range: steps the value up and down, optionally looping, and in passive mode
// neither follows the memory nor writes to it.
class CValueRangeProxy : public CSimpleNotifier {
    Q_OBJECT
public:
    explicit CValueRangeProxy(QObject* parent = nullptr, const QString& name = QString())
        : CSimpleNotifier(parent, name) {}

    void connectMemAPI() override;
    int clipWithinRange(int value) override;
    bool inActiveMode() const override { return mActiveMode; }

    int minimum() const { return mMinimum; }
    int maximum() const { return mMaximum; }

public slots:
    void enableActiveMode() { mActiveMode = true; }
    void disableActiveMode() { mActiveMode = false; }
    void incValue();
    void decValue();
    // r is exclusive.
    void setRange(int l, int r);
    void setLoop(bool loop) { mLoop = loop; }

private:
    int mMinimum = 0;
    int mMaximum = 0;
    bool mActiveMode = true;
    bool mRangeSet = false;
    bool mLoop = false;
};
