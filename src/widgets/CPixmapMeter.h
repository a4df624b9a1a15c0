// A console meter shown as one picture of a strip: each reading picks a frame by its thresholds
// (the meter's own hexadecimal list or a meter table of the memory interface); a strip may hold
// several categories (looks) of which one is shown.
#pragma once

#include "TMemProxy.h"

#include <QPixmap>
#include <QWidget>

#include <vector>

// QWidget has to stay the first base, because Qt's meta-object compiler requires the QObject side
// of multiple inheritance to come first.
class CPixmapMeter : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(SubDirection subDirection READ subDirection WRITE setSubDirection)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(int nImageCategories READ nImageCategories WRITE setnImageCategories)
    Q_PROPERTY(QString boundList READ boundList WRITE setBoundList)
    Q_PROPERTY(int meterTableId READ meterTableId WRITE setMeterTableId)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    // 0: frames stacked, categories side by side; 1: frames side by side, categories stacked.
    enum SubDirection { FramesVertical = 0, FramesHorizontal = 1 };
    Q_ENUM(SubDirection)

    explicit CPixmapMeter(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPixmapMeter() override;

    QPixmap combinedImage() const { return mImage; }
    SubDirection subDirection() const { return mDirection; }
    int nSubImages() const { return mSubImages; }
    int nImageCategories() const { return mCategories; }
    QString boundList() const { return mBoundList; }
    int meterTableId() const { return mTableId; }
    int shownFrame() const { return mShownFrame; }
    int category() const { return mCategory; }
    int searchedThresholds() const { return mSearched; }
    const std::vector<quint16>& boundTable() const { return mBoundTable; }
    // The frame a reading selects.
    int frameOf(int reading) const;

    bool disableAutoHide() const override { return mDisableAutoHide; }
    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    // Only operation 0 is handled; data is null or points at two bytes, the first counting 128 for
    // each unit.
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setCurrentImage(int id);
    virtual void resetMeter();
    virtual void onlineChange(bool online);
    void setBoundList(const QString& list);
    // Takes effect when connectMemAPI next runs setupTable; 0 selects the bound list.
    void setMeterTableId(int id) { mTableId = id; }
    void setSubDirection(SubDirection direction);
    void setnSubImages(int frames);
    void setnImageCategories(int categories);
    void setCombinedImage(const QPixmap& image);
    void setDisableAutoHide(bool on) { mDisableAutoHide = on; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void parseBoundList();
    void resizeToFrame();
    void setupTable();
    void rebuild();
    void draw(QPainter& painter) const;

    QPixmap mImage;
    int mSubImages = 1;
    int mCategories = 1;
    SubDirection mDirection = FramesVertical;
    int mTableId = 0;
    QString mBoundList;
    // Holds one entry for each frame and is never empty, as setnSubImages raises the count to at
    // least 1.
    std::vector<quint16> mBoundTable{0};
    // Points into mBoundTable or at the table the memory interface returned. It is not freed here,
    // and it must be renewed whenever mBoundTable is resized while in use.
    const quint16* mTable = nullptr;
    // How many leading entries of mTable frameOf searches, which is also the highest frame it can
    // answer.
    int mSearched = 0;
    // Frame of the latest reading; it differs from mShownFrame while an update from another thread
    // is waiting.
    int mTargetFrame = 0;
    int mShownFrame = 0;
    // Which look of the strip is drawn; setCurrentImage changes this one, not the frame.
    int mCategory = 0;
    // Last known online state, kept so that onlineChange resets the meter only on a real change.
    bool mOnline = false;
    bool mDisableAutoHide = false;
};
