// The selected-channel window's channel: the console's selection in the main view (reads and writes
// the memory), a value of the window's own in the locked view.
#pragma once

#include "CValueRangeProxy.h"

class CValueRangeProxyEx : public CValueRangeProxy {
    Q_OBJECT
public:
    explicit CValueRangeProxyEx(QObject* parent = nullptr, const QString& name = QString())
        : CValueRangeProxy(parent, name) {}

    // Reads like the base and remembers when the memory held another value than the cached one,
    // so the next set of that same value still tells the listeners.
    int getValue() override;
    bool memoryDiffered() const { return mMemoryDiffered; }

public slots:
    void setValue(int value) override;

private:
    bool mMemoryDiffered = false;
};
