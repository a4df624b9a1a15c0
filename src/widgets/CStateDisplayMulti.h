// Up to a few dozen on/off items in one picture: each item shows its band of the lit strip while
// its bit is set, the bits coming from the widget's parameter and up to four further parameters.
// The settings are shared between the displays of one strip window through the image cache.
#pragma once

#include "TCachedData.h"
#include "TDoubleBuffer.h"
#include "TMemProxy.h"

#include <QMap>
#include <QPixmap>
#include <QVector>
#include <QWidget>

class CStateDisplayMulti_PD : public TCachedData {
public:
    QPixmap pixImgOnList;
    QPixmap pixImgOffList;
    int iTtlNumber = 0;
    QString strItemGroups;
    QString strItemStarts;
    bool groupsSet = false;
    bool startsSet = false;
    QMap<int, int> groupStarts{{0, 0}};
    int iImageHeight = 0;
    QString xtraInfo;
    QVector<IMemAPI::TSingleBaseAddress> further;
    bool furtherParsed = false;

    // Rebuilds the item group starts from the two strings.
    void rebuildGroupStarts();
};

class CStateDisplayMulti : public TDoubleBuffer<QWidget>, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap pixImgOnList READ getImgOnList WRITE setImgOnList)
    Q_PROPERTY(QPixmap pixImgOffList READ getImgOffList WRITE setImgOffList)
    Q_PROPERTY(int iTtlNumber READ getTtlNumber WRITE setTtlNumber)
    Q_PROPERTY(QString strItemGroups READ getItemGroups WRITE setItemGroups)
    Q_PROPERTY(QString strItemStarts READ getItemStarts WRITE setItemStarts)
    Q_PROPERTY(int iImageHeight READ getImageHeight WRITE setImageHeight)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
    Q_PROPERTY(QString xtraInfo READ xtraInfo WRITE setXtraInfo)
public:
    // Items beyond this many have no bit source.
    static constexpr int kFurtherAddresses = 4;

    explicit CStateDisplayMulti(QWidget* parent = nullptr, const char* name = nullptr);
    ~CStateDisplayMulti() override;

    QPixmap getImgOnList() const { return mRecord->pixImgOnList; }
    QPixmap getImgOffList() const { return mRecord->pixImgOffList; }
    int getTtlNumber() const { return mRecord->iTtlNumber; }
    QString getItemGroups() const { return mRecord->strItemGroups; }
    QString getItemStarts() const { return mRecord->strItemStarts; }
    int getImageHeight() const { return mRecord->iImageHeight; }
    QString xtraInfo() const { return mRecord->xtraInfo; }
    const QMap<int, int>& groupStarts() const { return mRecord->groupStarts; }
    const CStateDisplayMulti_PD* record() const { return mRecord; }
    bool ownsRecord() const { return mOwnsRecord; }
    QPixmap picture() const { return mPicture; }
    // The bit that item i shows, from the widget's channel.
    bool itemBit(int item);

    void polish() override;
    void connectMemAPI() override;
    void disconnectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setImgOnList(const QPixmap& strip);
    void setImgOffList(const QPixmap& strip);
    void setTtlNumber(int count);
    void setItemGroups(const QString& groups);
    void setItemStarts(const QString& starts);
    void setImageHeight(int height);
    void setXtraInfo(const QString& text);

private:
    void recombine();
    void parseFurther();
    int readFurther(int index);

    CStateDisplayMulti_PD* mRecord;
    bool mOwnsRecord = true;
    QPixmap mPicture;
};
