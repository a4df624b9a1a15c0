// The small lamp of a dynamics section (gate or compressor): one frame of a strip chosen by the
// channel's gain-reduction reading, lit only while the editor is online, the processor is on and
// the level meters are switched on in the preferences.
#pragma once

#include "TMemProxy.h"

#include <QPixmap>
#include <QWidget>

class CSimpleNotifier;

// QWidget must stay the first base, because moc needs the QObject side first. The address and
// table setters only store their value; connectMemAPI reads it, so a change takes effect at the
// next binding.
class CThresholdMeter : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(int meterThresholdTableId READ meterThresholdTableId WRITE setMeterThresholdTableId)
    Q_PROPERTY(int thresholdLevel READ thresholdLevel WRITE setThresholdLevel)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(QString stateNamedAddress READ stateNamedAddress WRITE setStateNamedAddress)
    Q_PROPERTY(QString thresholdNamedAddress READ thresholdNamedAddress WRITE setThresholdNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
public:
    // Without a table, readings above this light the last frame.
    static constexpr int kOverThreshold = 125;

    explicit CThresholdMeter(QWidget* parent = nullptr, const char* name = nullptr);
    ~CThresholdMeter() override;

    QPixmap combinedImage() const { return mImage; }
    int meterThresholdTableId() const { return mTableId; }
    int thresholdLevel() const { return mThresholdLevel; }
    QString stateNamedAddress() const { return mStateAddress; }
    QString thresholdNamedAddress() const { return mThresholdAddress; }
    int nSubImages() const { return mSubImages; }
    int shownFrame() const { return mShownFrame; }
    // The frame the present reading, switch, online state and preference call for.
    int state() const;
    // 0 while the plain threshold is in use; otherwise one less than the table's length, since
    // entry 0 isn't compared.
    int searchedThresholds() const { return mSearched; }

    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void resetMeter();
    void triggerUpdate() { showFrame(false); }
    void changeState(int value);
    void changeThreshold(int value);
    void setStateNamedAddress(const QString& address) { mStateAddress = address; }
    void setThresholdNamedAddress(const QString& address) { mThresholdAddress = address; }
    void onlineChange(bool online);
    // The cast keeps the low 16 bits, so -1 becomes 65535 and 65536 becomes 0. The lamp isn't
    // redrawn here.
    void setThresholdLevel(int level) { mThresholdLevel = static_cast<quint16>(level); }
    void setMeterThresholdTableId(int id) { mTableId = id; }
    void setCombinedImage(const QPixmap& image);
    // With n frames, showFrame accepts 0 to n - 1. Setting the number doesn't redraw.
    void setnSubImages(int frames) { mSubImages = frames; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupTable();
    void showFrame(bool skipWhenShown);
    void showRest();
    void deleteNotifiers();
    bool levelMetersOn() const;
    void draw(QPainter& painter) const;

    QPixmap mImage;
    int mSubImages = 3;
    // Written by showFrame and showRest and read by draw. It can differ from state() until the
    // next showFrame.
    int mShownFrame = 0;
    // Cleared on binding, unbinding, reset and a change of online state, so that an old level
    // isn't shown again.
    quint16 mReading = 0;
    QString mStateAddress;
    QString mThresholdAddress;
    // Both notifiers are owned here; deleteNotifiers sets them back to null, so it can run more
    // than once.
    CSimpleNotifier* mStateNotifier = nullptr;
    CSimpleNotifier* mThresholdNotifier = nullptr;
    // 0 forces frame 0 whatever the reading, and it stays 0 until changeState brings another
    // value.
    int mStateValue = 0;
    quint16 mThresholdValue = 0;
    bool mOnline = false;
    quint16 mThresholdLevel = 0;
    int mTableId = 0;
    // Not owned. It points at mThresholdLevel or at the table MAPI_meterTable returned, which must
    // stay alive as long as state() may read it.
    const quint16* mTable = &mThresholdLevel;
    int mSearched = 0;
};
