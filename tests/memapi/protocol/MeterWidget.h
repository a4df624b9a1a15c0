// A meter or time-display widget as the memory interface sees it: keeps the last four bytes it was
// fed and how often it was fed.
#pragma once

#include "TMemProxy.h"

#include <QObject>

#include <atomic>

class MeterWidget : public QObject, public TMemProxyBasic {
    Q_OBJECT
public slots:
    void process(const quint8* data, int, quint32) override {
        for (int i = 0; i < 4; ++i)
            last[i] = data[i];
        ++calls;
    }

public:
    std::atomic<int> calls{0};
    quint8 last[4] = {0, 0, 0, 0};
};
