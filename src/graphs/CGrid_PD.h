// The assignment grid's private record: its properties as set, what their strings parse into, and
// the geometry the column and row sizes give.
#pragma once

#include "CCellProp.h"
#include "IMemAPI.h"

#include <QBrush>
#include <QList>
#include <QMap>
#include <QPixmap>
#include <QRect>
#include <QRegularExpression>
#include <QString>
#include <QVector>

#include <array>
#include <cstdint>
#include <utility>

class CGrid_PD {
public:
    static constexpr int s_nMemApiBits = 32;
    static const QRegularExpression s_regexCommaDelim;
    static const QRegularExpression s_regexSemicolonDelim;
    static const QRegularExpression s_regexColonDelim;
    static const QRegularExpression s_regexRect;
    static const QRegularExpression s_regexNumberPair;
    static const QRegularExpression s_regexWhitespace;
    static const QBrush s_brushDisabled;

    enum class SizeList { CellWidths, CellHeights, GridWidths, GridHeights };

    struct BitGroup {
        std::array<int, s_nMemApiBits> bits{};
        int firstChannel = 0;
        int lastChannel = 0;
    };

    // Geometry (edges are sums over the lists, computed on demand).
    int cellLeft(int column) const;
    int cellTop(int row) const;
    int cellRight(int column) const;
    int cellBottom(int row) const;
    int gridWidth() const { return columns.isEmpty() ? 0 : cellRight(columns.size() - 1); }
    int gridHeight() const { return rows.isEmpty() ? 0 : cellBottom(rows.size() - 1); }
    int pixelToIndexX(int x) const;
    int pixelToIndexY(int y) const;
    void initDefaultStyle();
    // Resizes a list; new entries are {13, 1}; without custom sizes both lists take the default style.
    void setCount(QVector<CCellProp>& list, int count);

    // Property strings.
    void setSizeList(SizeList which, const QString& text);
    // Replaces the groups by those of the text; malformed groups are skipped.
    void setBitOrder(const QString& text);
    // Adds the rectangles of the text to those set before.
    void addDisabledRects(const QString& text);
    bool cellDisabled(int column, int row) const;

    // The bit of a field value for a channel index, groupIndexStart applied, modulo 32.
    int bitOf(int channel, int fieldValue) const;
    // The field value of a field index past the removed ranges.
    int fieldToValue(int field) const;
    void removeFieldRange(int first, int last);
    int multiAddressModeOffset(short element, int channel, bool ignoreAlt) const;

    QPixmap ballImg;
    int groupIndexStart = 1;
    int pressedColumn = -1;
    int pressedRow = -1;
    int cursorColumn = 0;
    int cursorRow = 0;
    QVector<CCellProp> columns;
    QVector<CCellProp> rows;
    bool customSizes = false;
    QString cellWidths, cellHeights, gridWidths, gridHeights;
    int cursorThickness = 3;
    bool cursorShown = false;
    bool cursorShownSaved = false;
    int orientation = 1; // ChannelsAcross
    QString bitOrder;
    QList<BitGroup> bitGroups;
    bool valueAsBitMask = true;
    int allFieldIndex = -1;
    bool changeOperationCancelled = false;
    QList<IMemAPI::TSingleAddress> addresses;
    QMap<qint16, int> modeOffsets;
    QMap<qint16, int> altModeOffsets;
    quint16 altChannelThreshold = 0xFFFF;
    QList<std::pair<quint16, quint16>> removedFieldRanges;
    bool multiMode = false;
    QMap<quint32, quint32> channelSwapMap;
    QMap<quint32, quint32> valueSwapMap;
    int autoUpdatePending = 0;
    bool autoUpdates = false;
    QString disabledRects;
    QList<QRect> disabledCellRects;
    QList<QRect> disabledPixelRects;
};
