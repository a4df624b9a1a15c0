// A channel's sends as one column of small horizontal level bars, in layers of four that the strip
// window folds away. One widget draws and handles the mouse for every bar; each send is bound by
// its own CAuxChild.
#pragma once

#include "TMemProxy.h"

#include <QList>
#include <QPixmap>
#include <QWidget>

#include <vector>

class CAuxChild;

class CCompositeAux : public QWidget, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap thumbImage READ thumbImage WRITE setThumbImage)
    Q_PROPERTY(QPixmap offPreFader READ offPreFader WRITE setOffPreFader)
    Q_PROPERTY(QPixmap onPreFader READ onPreFader WRITE setOnPreFader)
    Q_PROPERTY(QPixmap offPostFader READ offPostFader WRITE setOffPostFader)
    Q_PROPERTY(QPixmap thumbNailPostImage READ thumbNailPostImage WRITE setThumbNailPostImage)
    Q_PROPERTY(QPixmap thumbNailPreImage READ thumbNailPreImage WRITE setThumbNailPreImage)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(int numChildren READ numChildren WRITE setNumChildren)
    Q_PROPERTY(QString headerList READ headerList WRITE setHeaderList)
    Q_PROPERTY(int separation READ separation WRITE setSeparation)
    Q_PROPERTY(int margin READ margin WRITE setMargin)
    Q_PROPERTY(int childIndexStart READ childIndexStart WRITE setChildIndexStart)
    Q_PROPERTY(QString layerList READ layerList WRITE setLayerList)
    Q_PROPERTY(int headerHeight READ headerHeight WRITE setHeaderHeight)
    Q_PROPERTY(QPixmap pixmap READ pixmap WRITE setPixmap)
    Q_PROPERTY(EAddressingMode addrMode READ addrMode WRITE setAddrMode)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QPixmap selectedNumberImage READ selectedNumberImage WRITE setSelectedNumberImage)
    Q_PROPERTY(int selectedNumberWidth READ selectedNumberWidth WRITE setSelectedNumberWidth)
public:
    // A drag over the whole range of a send takes at least this many pixels: the bar is far too
    // short for a hand to set a level with a bar's pixel a step.
    static constexpr int kDragSpanPixels = 256;
    // 2: sends numbered in two hexadecimal digits from 00; otherwise decimal from childIndexStart.
    enum EAddressingMode { kDecimal = 0, kHexFromZero = 2 };
    Q_ENUM(EAddressingMode)
    static constexpr int kLayoutDelayMs = 250;
    static constexpr int kRepaintDelayMs = 10;

    explicit CCompositeAux(QWidget* parent = nullptr, const char* name = nullptr);
    ~CCompositeAux() override;

    QPixmap thumbImage() const { return mStateImages[2]; }
    QPixmap offPreFader() const { return mStateImages[1]; }
    QPixmap onPreFader() const { return mStateImages[3]; }
    QPixmap offPostFader() const { return mStateImages[0]; }
    QPixmap thumbNailPostImage() const { return mNails[0]; }
    QPixmap thumbNailPreImage() const { return mNails[1]; }
    int tableId() const { return mTableId; }
    int numChildren() const { return int(mSends.size()); }
    // Lists are set, not read back.
    QString headerList() const { return QString(); }
    QString layerList() const { return QString(); }
    int separation() const { return mSeparation; }
    int margin() const { return mMargin; }
    int childIndexStart() const { return mChildIndexStart; }
    int headerHeight() const { return mHeaderHeight; }
    QPixmap pixmap() const { return mPixmap; }
    EAddressingMode addrMode() const { return mAddrMode; }
    QPixmap selectedNumberImage() const { return mSelectedNumberImage; }
    int selectedNumberWidth() const { return mSelectedNumberWidth; }
    // The send marked with the selected-number image; -1 none.
    int selectedIndex() const { return mSelectedIndex; }
    quint8 collapsedMask() const { return mMask; }
    QList<int> headerNumbers() const { return mHeaderList; }
    QList<int> layerNumbers() const { return mLayerList; }
    CAuxChild* send(int index) const;
    int calcHeight() const;
    // Background rebuilds and repaints done by forceAnUpdate.
    int forcedUpdates() const { return mForcedUpdates; }

    void setSelectedIndex(int index);
    virtual void polish();
    // The level a bar position gives a send.
    int valueFromX(const CAuxChild& send, int x) const;
    // The level a drag gives a send: its level at the press moved by the pointer's movement along
    // the bar, a pixel's worth of a track at least kDragSpanPixels long a pixel.
    int valueFromMovement(const CAuxChild& send, int startValue, int movement) const;
    // Bar length drawn for a send: 0 draws nothing.
    int barLength(const CAuxChild& send) const;

    TMemProxy* realMemoryProxy(QMouseEvent* event) override;
    void applyConnection(int channel) override;
    void connectMemAPI() override {}

public slots:
    void process(const quint8*, int, quint32) override {}
    void setNamedAddress(const QString& text) override;
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setThumbImage(const QPixmap& image) { setStateImage(2, image); }
    void setOffPreFader(const QPixmap& image) { setStateImage(1, image); }
    void setOnPreFader(const QPixmap& image) { setStateImage(3, image); }
    void setOffPostFader(const QPixmap& image) { setStateImage(0, image); }
    void setThumbNailPostImage(const QPixmap& image);
    void setThumbNailPreImage(const QPixmap& image);
    void setSelectedNumberImage(const QPixmap& image);
    void setSelectedNumberWidth(int width);
    void setTableId(int id) { mTableId = id; }
    void setNumChildren(int count);
    void setHeaderList(const QString& list);
    void setSeparation(int separation);
    void setMargin(int margin);
    void setChildIndexStart(int start);
    void setLayerList(const QString& list);
    bool hasLayering() const { return mLayerList.size() > 1; }
    void setHeaderHeight(int height);
    void setPixmap(const QPixmap& image);
    void setAddrMode(EAddressingMode mode) { mAddrMode = mode; }
    void forceAnUpdate();
    void ylayout();
    void setLayerCollapsed(uchar mask);
    void setLayerMoved(int y);
    void setFixed(bool fixed, int childIndex, int count);
    void setFixed(bool fixed, int childIndex) { setFixed(fixed, childIndex, 1); }
    void valueChange(int value, CAuxChild* forChild);

signals:
    void alternativeDisplayBegin();
    void alternativeDisplayEnd();
    void textualValueChange(QString);
    void layerChanged(uchar);
    void layerMoved(int);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // A notch up raises the send under the pointer by four pixels' worth of its bar, down lowers it.
    void wheelEvent(QWheelEvent* event) override;

private:
    void setStateImage(int state, const QPixmap& image);
    void requestLayout();
    void requestRepaint();
    void rebuildBackground();
    void draw(QPainter& painter);
    void drawSend(QPainter& painter, const CAuxChild& send) const;
    // The send under a point and whether the point lies on its on/off area.
    CAuxChild* hitTest(const QPoint& point, bool* onSwitch) const;
    QRect switchArea(const CAuxChild& send) const;
    void toggle(CAuxChild& send);

    QPixmap mStateImages[4];
    QPixmap mNails[2];
    QPixmap mPixmap;
    QPixmap mSelectedNumberImage;
    int mTableId = 5;
    int mMargin = 10;
    int mSeparation = 8;
    quint8 mHeaderHeight = 0;
    QList<int> mHeaderList;
    QList<int> mLayerList;
    quint8 mMask = 0xFF;
    std::vector<CAuxChild*> mSends;
    int mChildIndexStart = 1;
    EAddressingMode mAddrMode = kDecimal;
    int mSelectedNumberWidth = 0;
    int mSelectedIndex = -1;
    CAuxChild* mHit = nullptr;
    bool mToggleHit = false;
    // The bar moves by the pointer's movement from the press, so that where on the bar the press
    // lands never jumps the level; it moves only once the pointer has left the pressed column.
    int mPressX = 0;
    int mLastX = 0;
    int mPressValue = 0;
    bool mMoved = false;
    quint16 mLayoutPending = 0;
    quint16 mRepaintPending = 0;
    bool mLaidOut = false;
    QString mTemplate;
    int mForcedUpdates = 0;
};
