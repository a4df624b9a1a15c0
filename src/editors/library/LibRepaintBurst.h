// Gathers a burst of library changes into one repaint, a while after the burst's first change; a
// change of the scene protection preference repaints at once.
#pragma once

#include <QObject>

#include <functional>

class IMemAPI;
class QTimer;

class LibRepaintBurst : public QObject {
    Q_OBJECT
public:
    // A burst of library changes repaints once, this long after its first change.
    static constexpr int kDelayMs = 750;

    LibRepaintBurst(QObject* parent, std::function<void()> repaint);
    ~LibRepaintBurst() override;

    // Follows the memory's library changes and the scene protection preference.
    void attach(IMemAPI& memAPI);

    int pending() const { return mPending; }
    // How often it repainted, and how often a delayed repaint was started.
    int repaints() const { return mRepaints; }
    int delaysStarted() const { return mDelaysStarted; }
    QTimer* timer() const { return mTimer; }

public slots:
    void libraryChanged(int libKind, int libIndex, int ch);
    void protectionChanged(int value);
    void trigger();

private:
    void repaintNow();

    std::function<void()> mRepaint;
    IMemAPI* mMemAPI = nullptr;
    QTimer* mTimer;
    int mPending = 0;
    int mRepaints = 0;
    int mDelaysStarted = 0;
};
