// The selection button: its face shows the current choice of a parameter and a press opens a grid
// of every choice (CPopupItem). A chosen cell is offered to an optional confirmation object and,
// once accepted, written. Choices come from a display table or a ";"-separated text; a position
// table keeps the raw value of each entry when entries are removed.
#pragma once

#include "COnOffButton.h"
#include "PopupChoices.h"

#include <QColor>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QVector>

class CPopupItem;

namespace NS_Utilities {
class IConfirmUserAction;
}

class CPopup : public COnOffButton {
    Q_OBJECT
    Q_PROPERTY(QString labels READ labels WRITE setLabels)
    Q_PROPERTY(int columnsCount READ columnsCount WRITE setColumnsCount)
    Q_PROPERTY(QSize labelSize READ labelSize WRITE setLabelSize)
    Q_PROPERTY(int cellMargin READ cellMargin WRITE setCellMargin)
    Q_PROPERTY(int cellSpacing READ cellSpacing WRITE setCellSpacing)
    Q_PROPERTY(int tableId READ tableId WRITE setTableId)
    Q_PROPERTY(QColor buttonTextColor READ buttonTextColor WRITE setButtonTextColor)
    Q_PROPERTY(bool grouping READ grouping WRITE setGrouping)
    Q_PROPERTY(bool labelSizeToContents READ labelSizeToContents WRITE setLabelSizeToContents)
    Q_PROPERTY(QString groupOverride READ groupOverride WRITE setGroupOverride)
    Q_PROPERTY(int groupMatchCnt READ groupMatchCnt WRITE setgroupMatchCnt)
    Q_PROPERTY(QColor focusColor READ focusColor WRITE setFocusColor)
    Q_PROPERTY(Qt::Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool enableFocusRect READ focusRectEnabled WRITE setEnableFocusRect)
    Q_PROPERTY(bool greyOnDisable READ isGreyOnDisable WRITE setGreyOnDisable)
public:
    // Added to the text size when the cells are sized to their texts.
    static const QSize smallBorder;

    explicit CPopup(QWidget* parent = nullptr, const char* name = nullptr);
    ~CPopup() override;

    QString labels() const { return mChoices.items().join(QLatin1Char(';')); }
    int columnsCount() const { return mColumns; }
    QSize labelSize() const { return mLabelSize; }
    int cellMargin() const { return mCellMargin; }
    int cellSpacing() const { return mCellSpacing; }
    int tableId() const { return mTableId; }
    QColor buttonTextColor() const { return mTextColor; }
    QColor backgroundColor() const { return mBackground; }
    bool grouping() const { return mGrouping; }
    bool labelSizeToContents() const { return mLabelSizeToContents; }
    QString groupOverride() const { return mGroupOverrideText; }
    QVector<quint16> getGroupOverride() const { return mGroupOverride; }
    int groupMatchCnt() const { return mGroupMatchCnt; }
    QColor focusColor() const { return mFocusColor; }
    Qt::Alignment alignment() const { return mAlignment; }
    bool focusRectEnabled() const { return mEnableFocusRect; }
    bool isGreyOnDisable() const { return mGreyOnDisable; }
    bool isAlwaysEmitSelectionChanged() const { return mAlwaysEmit; }
    void setAlwaysEmitSelectionChanged(bool on) { mAlwaysEmit = on; }

    const QStringList& items() const { return mChoices.items(); }
    const PopupChoices& choices() const { return mChoices; }
    int currentSelection() const { return mSelection; }
    int currentRawSelection() const { return mRawSelection; }
    int valueOffset() const { return mValueOffset; }
    quint32 refCon() const { return mRefCon; }
    void setRefCon(quint32 value) { mRefCon = value; }
    void setUserConfirmAction(NS_Utilities::IConfirmUserAction* confirm) { mConfirm = confirm; }
    // What carries out a choice where the pop-up has no address of its own, or null.
    NS_Utilities::IConfirmUserAction* userConfirmAction() const { return mConfirm; }
    void setLabelContains(const QRect& area) { mLabelArea = area; }
    QRect labelArea() const { return mLabelArea; }
    // Only a right press opens the grid (it is taken as a left press).
    bool rightButtonOnly = false;

    // The open grid window, or null.
    CPopupItem* PopupItem() const;
    // Closes an open grid window; true when one was open.
    bool cancel();
    void removeMenuEntry(int index);
    void removeMenuRange(int first, int last);
    // The raw value of an index (outside the list: of index 0), without the value offset.
    int calculateValueFromIndex(int index) const { return mChoices.rawOf(index); }
    void mappingsDelete() { mChoices.dropMappings(); }
    // Loads the choices of a table that is still to be loaded.
    void createDynamicStringList();
    void updateLabelSize();
    void polish() override;
    void connectMemAPI() override;

public slots:
    void process(const quint8* data, int operation, quint32 extra) override;
    void setSelection(int index);
    void setRawSelection(int raw);
    void setSelectionConfirm(int index);
    void setSelectText(int value, bool mapped);
    void setSelectText(int value) { setSelectText(value, false); }
    void updateErasePixmapBridge();
    void updateErasePixmapBridge(const QPixmap& picture);
    void dynamicPopup();
    void forceDynamicListRecreation(int unused = 0);
    void setExtSelectionsEnabled(bool on) { mExtEnabled = on; }
    bool isExtSelectionsEnabled() const { return mExtEnabled; }
    void addExtSelection(int index) { mExtSelections.append(index); }
    void addExtRawSelection(int raw);
    void clearExtSelections() { mExtSelections.clear(); }
    QList<int> extSelections() const { return mExtSelections; }
    int minRawSelection() const;
    void handleStateChanged(bool) override {}

    void setLabels(const QString& text);
    void setColumnsCount(int columns) { mColumns = columns; }
    void setLabelSize(const QSize& size) { mLabelSize = size; }
    void setCellMargin(int margin) { mCellMargin = margin; }
    void setCellSpacing(int spacing) { mCellSpacing = spacing; }
    void setTableId(int id) { mTableId = id; }
    void setButtonTextColor(const QColor& colour);
    void setBackgroundColor(const QColor& colour);
    void setGrouping(bool on) { mGrouping = on; }
    void setLabelSizeToContents(bool on);
    void setGroupOverride(const QString& text);
    void setgroupMatchCnt(int count) { mGroupMatchCnt = count; }
    void setFocusColor(const QColor& colour);
    void setAlignment(Qt::Alignment alignment) { mAlignment = alignment; }
    void setEnableFocusRect(bool on);
    void setGreyOnDisable(bool on) { mGreyOnDisable = on; }

signals:
    void selectionChanged(int index);
    void selectionChanged(int index, CPopup* sender);
    void rawSelectionChanged(int raw);
    void updateTableId(int id);
    void dynamicListCreated(CPopup* sender);
    void closePopup();
    void hideLabel();
    void labelEdit();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    // The face without a strip: background, then the text unless disabled without greyOnDisable.
    void paintFace(QPainter& painter);
    bool acceptsSelections() const { return isEnabled() || mGreyOnDisable; }
    void emitSelection();
    // The text of entry raw of the whole display table; empty without one.
    QString tableText(int raw);

    PopupChoices mChoices;
    QPointer<CPopupItem> mWindow;
    QColor mTextColor{165, 207, 211};
    QColor mBackground{Qt::black};
    int mColumns = 12;
    QSize mLabelSize{37, 16};
    int mCellMargin = 3;
    int mCellSpacing = 1;
    int mTableId = 0;
    int mSelection = -1;
    int mRawSelection = -1;
    quint32 mRefCon = 0;
    QColor mFocusColor;
    bool mEnableFocusRect = false;
    NS_Utilities::IConfirmUserAction* mConfirm = nullptr;
    Qt::Alignment mAlignment = Qt::AlignCenter;
    int mValueOffset = 0;
    bool mGrouping = true;
    bool mLabelSizeToContents = false;
    int mGroupMatchCnt = 1;
    QVector<quint16> mGroupOverride;
    QString mGroupOverrideText;
    bool mGreyOnDisable = false;
    bool mAlwaysEmit = false;
    QList<int> mExtSelections;
    bool mExtEnabled = false;
    QRect mLabelArea;
};
