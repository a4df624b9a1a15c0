/*
 * Keeps the grid's layout and rules and answers questions about them without touching a widget.
 * The setters parse text into sizes, bit groups and disabled rectangles, and skip or replace
 * entries they cannot use. The geometry methods add up those sizes on each call, so a changed size
 * shows at once. Order matters: size lists apply to the rows and columns that exist, and disabled
 * rectangles are turned into pixels with the sizes of that moment. Fields pass through
 * fieldToValue first and bitOf after it to reach a bit.
 */
#include "CGrid_PD.h"

#include <QColor>

const QRegularExpression CGrid_PD::s_regexCommaDelim(QStringLiteral("\\s*,\\s*"));
const QRegularExpression CGrid_PD::s_regexSemicolonDelim(QStringLiteral("\\s*;\\s*"));
const QRegularExpression CGrid_PD::s_regexColonDelim(QStringLiteral("\\s*:\\s*"));
// Allows no blanks, which is why addDisabledRects strips them before matching.
const QRegularExpression CGrid_PD::s_regexRect(QStringLiteral("\\(\\d+,\\d+,\\d+,\\d+\\)"));
const QRegularExpression CGrid_PD::s_regexNumberPair(QStringLiteral("\\d+,\\d+"));
const QRegularExpression CGrid_PD::s_regexWhitespace(QStringLiteral("\\s*"));
const QBrush CGrid_PD::s_brushDisabled(QColor(200, 200, 200));

namespace {

// A decimal number at the start of the text; 0 when it does not begin with one. ok tells whether it did.
int leadingNumber(const QString& text, bool* ok = nullptr) {
    // Text after the digits is ignored, so "12px" reads as 12.
    static const QRegularExpression number(QStringLiteral("^[+-]?\\d+"));
    const QRegularExpressionMatch match = number.match(text);
    if (ok)
        *ok = match.hasMatch();
    if (!match.hasMatch())
        return 0;
    bool converted = false;
    const qlonglong value = match.captured(0).toLongLong(&converted);
    // 3000000000 does not fit an int and comes back as INT_MAX, which the range tests on sizes and
    // bits then turn down.
    if (!converted || value > INT_MAX || value < INT_MIN)
        return value < 0 ? INT_MIN : INT_MAX;
    return static_cast<int>(value);
}

bool startsWith(const QString& text, const QRegularExpression& pattern) {
    // Anchoring ties the match to the first character; whatever follows the match is not looked
    // at.
    return pattern.match(text, 0, QRegularExpression::NormalMatch, QRegularExpression::AnchoredMatchOption)
        .hasMatch();
}

} // namespace

// Each earlier column counts with its grid line. Two columns 16 wide with lines of 1 and 2 put
// column 2 at 35. A column past the end gives the full width.
int CGrid_PD::cellLeft(int column) const {
    int x = 0;
    for (int i = 0; i < column && i < columns.size(); ++i)
        x += columns[i].cellSize + columns[i].gridThickness;
    return x;
}

int CGrid_PD::cellTop(int row) const {
    int y = 0;
    for (int i = 0; i < row && i < rows.size(); ++i)
        y += rows[i].cellSize + rows[i].gridThickness;
    return y;
}

// The column's own grid line is left out, so this is where that line begins.
int CGrid_PD::cellRight(int column) const {
    return cellLeft(column) + (column >= 0 && column < columns.size() ? columns[column].cellSize : 0);
}

int CGrid_PD::cellBottom(int row) const {
    return cellTop(row) + (row >= 0 && row < rows.size() ? rows[row].cellSize : 0);
}

int CGrid_PD::pixelToIndexX(int x) const {
    int left = 0;
    for (int i = 0; i < columns.size(); ++i) {
        // A pixel on a grid line belongs to the next column. With a width of 16 and a line of 1, x
        // = 15 is column 0 and x = 16 is column 1; a negative x gives column 0.
        if (x < left + columns[i].cellSize)
            return i;
        left += columns[i].cellSize + columns[i].gridThickness;
    }
    return columns.size();
}

int CGrid_PD::pixelToIndexY(int y) const {
    int top = 0;
    for (int i = 0; i < rows.size(); ++i) {
        if (y < top + rows[i].cellSize)
            return i;
        top += rows[i].cellSize + rows[i].gridThickness;
    }
    return rows.size();
}

void CGrid_PD::initDefaultStyle() {
    // Column lines alternate between 1 and 2 pixels, beginning with 1, while rows get 2
    // throughout.
    for (int i = 0; i < columns.size(); ++i)
        columns[i] = {CCellProp::s_defaultCellSize, i % 2 == 0 ? 1 : 2};
    for (CCellProp& row : rows)
        row = {CCellProp::s_defaultCellSize, 2};
}

void CGrid_PD::setCount(QVector<CCellProp>& list, int count) {
    list.resize(std::max(0, count));
    // Without custom sizes both lists are styled again, so the new entries match the old. After
    // setSizeList the existing sizes are kept.
    if (!customSizes)
        initDefaultStyle();
}

void CGrid_PD::setSizeList(SizeList which, const QString& text) {
    // From here on a change of the counts no longer restores the default style.
    customSizes = true;
    QVector<CCellProp>* list = &columns;
    int minimum = CCellProp::s_minCellWidth, maximum = CCellProp::s_maxCellWidth;
    int fallback = CCellProp::s_defaultCellSize;
    bool line = false;
    switch (which) {
    case SizeList::CellWidths:
        cellWidths = text;
        break;
    case SizeList::CellHeights:
        cellHeights = text;
        list = &rows;
        minimum = CCellProp::s_minCellHeight;
        maximum = CCellProp::s_maxCellHeight;
        break;
    case SizeList::GridWidths:
        gridWidths = text;
        line = true;
        break;
    case SizeList::GridHeights:
        gridHeights = text;
        list = &rows;
        line = true;
        break;
    }
    if (line) {
        minimum = CCellProp::s_minGridThickness;
        maximum = CCellProp::s_maxGridThickness;
        fallback = CCellProp::s_defaultGridThickness;
    }
    const QStringList parts = text.split(s_regexCommaDelim);
    for (int k = 0; k < list->size(); ++k) {
        int value = fallback;
        // An out of range number is not clamped but replaced by the default.
        if (k < parts.size() && !parts[k].isEmpty()) {
            const int number = leadingNumber(parts[k]);
            if (number >= minimum && number <= maximum)
                value = number;
        }
        (line ? (*list)[k].gridThickness : (*list)[k].cellSize) = value;
    }
}

// Groups look like "0,15:2,1,0": for channels 0 to 15, field 0 uses bit 2, field 1 bit 1 and field
// 2 bit 0. A malformed group is skipped and the others still count.
void CGrid_PD::setBitOrder(const QString& text) {
    bitOrder = text;
    bitOrder.remove(s_regexWhitespace);
    bitGroups.clear();
    for (const QString& group : bitOrder.split(s_regexSemicolonDelim)) {
        if (group.isEmpty())
            continue;
        const QStringList halves = group.split(s_regexColonDelim);
        if (halves.size() != 2 || !startsWith(group, s_regexNumberPair))
            continue;
        const QStringList channels = halves[0].split(s_regexCommaDelim);
        if (channels.size() != 2)
            continue;
        BitGroup g;
        g.firstChannel = leadingNumber(channels[0]);
        g.lastChannel = leadingNumber(channels[1]);
        // Fields the text does not mention, or gives no valid bit for, keep the bit of their own
        // number.
        for (int k = 0; k < s_nMemApiBits; ++k)
            g.bits[k] = k;
        const QStringList bits = halves[1].split(s_regexCommaDelim);
        for (int k = 0; k < bits.size() && k < s_nMemApiBits; ++k) {
            bool numeric = false;
            const int bit = leadingNumber(bits[k], &numeric);
            if (numeric && bit >= 0 && bit < s_nMemApiBits)
                g.bits[k] = bit;
        }
        bitGroups.append(g);
    }
}

void CGrid_PD::addDisabledRects(const QString& text) {
    disabledRects = text;
    for (QString item : text.split(s_regexSemicolonDelim)) {
        item.remove(QLatin1Char(' '));
        if (!startsWith(item, s_regexRect))
            continue;
        // Cuts off the parentheses and anything behind them, so "(2,1,3,2)" leaves "2,1,3,2".
        item = item.mid(1, item.indexOf(QLatin1Char(')')) - 1);
        const QStringList parts = item.split(s_regexCommaDelim);
        if (parts.size() != 4)
            continue;
        const int x = leadingNumber(parts[0]), y = leadingNumber(parts[1]);
        const int w = leadingNumber(parts[2]), h = leadingNumber(parts[3]);
        if (w <= 0 || h <= 0 || x > 4096 || y > 4096 || w > 4096 || h > 4096)
            continue;
        // QRect includes both corners, hence the - 1: x 2 and width 3 cover columns 2 to 4.
        disabledCellRects.append(QRect(QPoint(x, y), QPoint(x + w - 1, y + h - 1)));
        // Ends just before the next cell, so the grid line after the last disabled cell is covered
        // too.
        disabledPixelRects.append(
            QRect(QPoint(cellLeft(x), cellTop(y)), QPoint(cellLeft(x + w) - 1, cellTop(y + h) - 1)));
    }
}

// Takes the column first, the other way round from connectionChange and valueAt.
bool CGrid_PD::cellDisabled(int column, int row) const {
    for (const QRect& r : disabledCellRects)
        if (r.contains(column, row))
            return true;
    return false;
}

int CGrid_PD::bitOf(int channel, int fieldValue) const {
    int t = fieldValue;
    // The first group that contains the channel wins, so the order in the text decides where
    // groups overlap.
    for (const BitGroup& g : bitGroups) {
        if (g.firstChannel <= channel && g.lastChannel >= channel) {
            if (fieldValue >= 0 && fieldValue < s_nMemApiBits)
                t = g.bits[fieldValue];
            break;
        }
    }
    // A groupIndexStart of 1 shifts nothing, and 3 moves field 0 to bit 2. The remainder can be
    // negative in C++, so the last line wraps it round; the wider type keeps the sum from
    // overflowing.
    const long long bit = (static_cast<long long>(t) + groupIndexStart - 1) % s_nMemApiBits;
    return static_cast<int>(bit < 0 ? bit + s_nMemApiBits : bit);
}

int CGrid_PD::fieldToValue(int field) const {
    int sum = 0;
    for (const auto& range : removedFieldRanges) {
        sum += range.second;
        // With a single removed range 4 to 5, field 3 stays 3, field 4 becomes 6 and field 7
        // becomes 9.
        if (range.first <= field)
            return field + sum;
    }
    return field;
}

void CGrid_PD::removeFieldRange(int first, int last) {
    // Both ends count, so 4 to 5 removes two. A last that is one below first gives zero, and
    // nothing is stored.
    const auto count = static_cast<qint16>(last - first + 1);
    if (count != 0)
        removedFieldRanges.append({static_cast<quint16>(first), static_cast<quint16>(count)});
}

int CGrid_PD::multiAddressModeOffset(short element, int channel, bool ignoreAlt) const {
    // With offset 10, alternative 40 and threshold 16, channel 15 gets 10 and channel 16 gets 40.
    // An element without any offset gets 0.
    if (!ignoreAlt && channel >= altChannelThreshold && altModeOffsets.contains(element))
        return altModeOffsets.value(element);
    return modeOffsets.value(element, 0);
}
