// The response graph and point editor of the vintage equaliser effect: the six bands and the whole
// equaliser on a logarithmic frequency axis, each band's point dragged to change its frequency and,
// where it has one, its gain. Every drag step is written to the effect unit at once.
#pragma once

#include "Cveq.h"
#include "TMemProxy.h"
#include "VeqParam.h"

#include <QLabel>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QStringList>

#include <memory>
#include <vector>

class CVEQGraph : public QLabel, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QString pointerImgFilename READ pointerImgFilename WRITE setPointerImgFilename)
public:
    static constexpr int kModelValues = 37;
    static constexpr int kBands = 6;

    explicit CVEQGraph(QWidget* parent = nullptr, const char* name = nullptr);
    ~CVEQGraph() override;

    QSize sizeHint() const override;
    QString pointerImgFilename() const { return mPointerPath; }
    void connectMemAPI() override;

    void InitialiseEffect(IMemAPI* api);
    void setDefault();
    void valueChanged();
    void SetVolatileData(int index, float value);
    void GetVolatileData(int* index, float* value) const;
    void ZoomIn();
    void ZoomOut();
    void ShiftUp();
    void ShiftDown();
    void ChangeHighFreq();
    static int GetFreqTag(int band);
    static int GetLevTag(int band);
    static int GetQTag(int band);

    const CVEQ& model() const { return *mModel; }
    const QRect& graphRect() const { return mGraph; }
    double levelTop() const { return mTop; }
    double levelBottom() const { return mBottom; }
    double frequencyTop() const { return mHighFreq; }
    int selectedBand() const { return mSelected; }
    bool g1() const { return mG1; }
    // The pixel of a band's point relative to the graph's top left corner, as a press finds it.
    QPoint pickPoint(int band) const;
    // The frequency labels of the last paint.
    const QStringList& frequencyLabels() const { return mFrequencyLabels; }

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setPointerImgFilename(const QString& path);
    void doFlat();
    void doDefault();
    void handle_sampleFreqChange(int);
    void doZoomIn();
    void doZoomOut();
    void setG1Status(int type) { mG1 = type > 1; }
    void setG6Status(int type) { mG6 = type > 1; }

signals:
    void setEq1SelDisabled(bool disable);
    void setEq6SelDisabled(bool disable);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    struct Pick {
        int band = 0;
        int freqIndex = -1, gainIndex = -1, qIndex = -1;
        float frequency = 0, gain = 0, q = 0;
    };
    void SearchPoint(const QPoint& point, int band, int& bestDistance);
    void drawGraph(QPainter& painter, const QRect& rect);
    void drawCurve(QPainter& painter, int part, const QColor& colour, int wd, int hd);
    void write(int parameter, int value);
    int get(int parameter) const;
    void refresh();
    // Connects the sample-rate notifier the memory interface has now (once).
    void followSampleRate();
    bool ready() const { return memAPIReady() && mMemAPI; }

    QRect mGraph;
    double mTop = 18.0;
    double mBottom = -18.0;
    double mMinFreq = 20.0;
    double mHighFreq = 20000.0;
    std::unique_ptr<CVEQ> mModel;
    std::vector<std::unique_ptr<VEQParam>> mMappings;
    QString mPointerPath;
    QPixmap mPointer;
    // The sample-rate notifier the graph is connected to.
    QPointer<QObject> mRateNotifier;
    bool mG1 = true;
    bool mG6 = true;
    bool mDragging = false;
    bool mGainDraggable = false;
    QPoint mPress;
    // Gain follows the pointer once it has left the pressed row, frequency once it has left the
    // pressed column: a click, or a move along one axis, leaves the other value as it was.
    bool mLeftRow = false;
    bool mLeftColumn = false;
    int mSelected = 0;
    int mPendingIndex = -1;
    float mPendingValue = 0;
    Pick mPick;
    float mPressFreq = 0, mPressGain = 0, mPressQ = 0;
    QStringList mFrequencyLabels;
};
