// The console's running time code as text (hours, minutes, seconds, frames). It keeps the console
// sending, follows the frame-rate setting (rates 1 and 3 end the text with a point) and draws at
// most updateFrequency times a second.
#pragma once

#include "TMemProxy.h"

#include <QWidget>

#include <atomic>
#include <functional>

class CSimpleNotifier;
class QTimer;

class CTimeDisplay : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(int updateFrequency READ updateFrequency WRITE setUpdateFrequency)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
public:
    static constexpr int kRequestMs = 8000;
    static constexpr int kDefaultFrequency = 20;
    static const char* const kFrameRateAddress;

    explicit CTimeDisplay(QWidget* parent = nullptr, const char* name = nullptr);
    ~CTimeDisplay() override;

    int updateFrequency() const { return mUpdateFrequency < 1 ? kDefaultFrequency : mUpdateFrequency; }
    int timeCodeFormat() const { return mFormat; }
    bool isDirty() const { return mDirty.load(); }
    QString text() const { return mText; }
    int drawings() const { return mDrawings; }
    QTimer* requestTimer() const { return mRequestTimer; }
    // The text of four time bytes in a frame-rate format.
    static QString format(quint32 timeCode, int timeCodeFormat);
    // Milliseconds from a steady clock; tests give their own.
    void setClock(std::function<qint64()> clock);

    QSize sizeHint() const override;
    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setUpdateFrequency(int value) { mUpdateFrequency = value; }
    void updateIfNeeded();
    void postTimecodeRequest();
    void setTimeCodeFormat(int value);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void drawIfDue();
    void deleteNotifier();

    std::atomic<quint32> mTimeCode{0};
    std::atomic<bool> mDirty{false};
    QString mText = QStringLiteral("00:00:00.00");
    int mUpdateFrequency = kDefaultFrequency;
    int mFormat = 0;
    mutable int mBaseline = 0;
    QTimer* mRequestTimer;
    std::function<qint64()> mClock;
    qint64 mLastDrawing = 0;
    CSimpleNotifier* mFrameRateNotifier = nullptr;
    int mDrawings = 0;
};
