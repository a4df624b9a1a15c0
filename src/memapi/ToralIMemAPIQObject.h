#pragma once

#include "IWithoutProtection.h"

#include <QObject>

#include <atomic>

class StdIMemAPI;

// The memory interface's own Qt object: its signals, its timers and the document's dirty flag.
// It outlives every marshalled call posted for it, so such calls hold it by a plain pointer.
class ToralIMemAPIQObject : public QObject, public IWithoutProtection {
    Q_OBJECT
public:
    explicit ToralIMemAPIQObject(StdIMemAPI* memAPI);

    StdIMemAPI* memAPI() const { return mMemAPI; }

    void DSL_setDocumentDirty(bool dirty) { mDocumentDirty.store(dirty); }
    bool DSL_documentDirty() const { return mDocumentDirty.load(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void frequentServiceEvent();

public slots:
    void toggleBlinkOnOffState();

private:
    StdIMemAPI* mMemAPI;
    std::atomic<bool> mDocumentDirty{false};
};
