// A short list of named choices for one parameter as a drop-down menu: the label shows the current
// choice as text or as a frame of an image strip, a left click drops the menu, a chosen entry is
// written. Buttons can step it (incMenu, decMenu) and other widgets drive it (indexChanged).
#pragma once

#include "TMemProxy.h"

#include <QLabel>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QStringList>

class CMenuObject;
class QAction;

class CPullDownMenu : public QLabel, public TMemProxy {
    Q_OBJECT
    Q_PROPERTY(QPixmap combinedImage READ combinedImage WRITE setCombinedImage)
    Q_PROPERTY(QString menuItemList READ menuItemList WRITE setMenuItemList)
    Q_PROPERTY(int nSubImages READ nSubImages WRITE setnSubImages)
    Q_PROPERTY(bool enableFocusRect READ focusRectEnabled WRITE setEnableFocusRect)
    Q_PROPERTY(bool sorted READ sorted WRITE setSorted)
    Q_PROPERTY(bool wantCheck READ wantCheck WRITE setWantCheck)
    Q_PROPERTY(QString namedAddress READ namedAddress WRITE setNamedAddress)
    Q_PROPERTY(bool undoEnable READ isUndoEnable WRITE setUndoEnable)
    Q_PROPERTY(int numDefaultKind READ numDefaultKind WRITE setNumDefaultKind)
public:
    explicit CPullDownMenu(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPullDownMenu() override;

    QPixmap combinedImage() const { return mImage; }
    QString menuItemList() const { return mItems.join(QLatin1Char(';')); }
    int nSubImages() const { return mSubImages; }
    bool focusRectEnabled() const { return mEnableFocusRect; }
    bool sorted() const { return mSortedMode; }
    bool wantCheck() const { return mWantCheck; }
    int items() const { return mItems.size(); }
    int selectedItem() const { return mSelected; }
    int currentItem() const { return mCurrent; }
    int valueOffset() const { return mValueOffset; }
    CMenuObject* menu() const { return mMenu; }
    const QList<QAction*>& actions() const { return mActions; }
    // Position translations; an index absent from the map stands for itself.
    int memapiToMenu(int index) const { return mMemToMenu.value(index, index); }
    int menuToMemapi(int index) const { return mMenuToMem.value(index, index); }
    void updateCheck(int index);
    void updateDimensions();
    void adjustParams() { setCurrentImage(0); }
    void popup();

    QString namedAddress() const override { return TMemProxy::namedAddress(); }
    bool isUndoEnable() const override { return TMemProxy::isUndoEnable(); }
    int numDefaultKind() const override { return TMemProxy::numDefaultKind(); }
    void connectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setNamedAddress(const QString& text) override { TMemProxy::setNamedAddress(text); }
    void setUndoEnable(bool enable) override { TMemProxy::setUndoEnable(enable); }
    void setNumDefaultKind(int kind) override { TMemProxy::setNumDefaultKind(kind); }
    void setCombinedImage(const QPixmap& image);
    void setMenuItemList(const QString& text);
    void setnSubImages(int frames);
    void setEnableFocusRect(bool on);
    void setCurrentImage(int index);
    void toggleImage();
    void indexChanged(int index);
    void setSorted(bool on) { mSortedMode = on; }
    void setWantCheck(bool on);
    void incMenu();
    void decMenu();
    void changedTheMenu(int index);
    void changedTheMenu(QAction* action);

signals:
    void valueChanged(int index);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool ready() const { return memAPIReady() && mMemAPI; }
    bool textMode() const { return mImage.isNull(); }
    // Reads the parameter's minimum as the value offset; false when the address is not ready.
    bool readOffset();
    // Shows the choice that memory holds (raw value), when it is one of the entries.
    void showRaw(int raw);

    QPixmap mImage;
    QStringList mItems;
    QStringList mSortedTexts;
    int mCurrent = 0;
    int mSelected = -1;
    CMenuObject* mMenu;
    QList<QAction*> mActions;
    int mSubImages = 1;
    bool mEnableFocusRect = false;
    bool mFocusConnected = false;
    int mValueOffset = 0;
    bool mSortedMode = false;
    bool mWantCheck = true;
    QMap<int, int> mMenuToMem;
    QMap<int, int> mMemToMenu;
};
