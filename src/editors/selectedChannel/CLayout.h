// The grid layout of the send-cell generators: it adds the small slash labels that mark a pair of
// send destinations, and keeps the form's channel-notifier pointer for the cells' PRE buttons.
#pragma once

#include "CGridLayout.h"

#include <QPixmap>

#include <functional>

class CValueRangeProxy;
class QLabel;

class CLayout : public NS_Utilities::CGridLayout {
    Q_OBJECT
public:
    static constexpr int kCellWidth = 67;
    static constexpr int kCellHeight = 48;
    static constexpr int kPairLabelWidth = 7;
    static constexpr int kPairLabelHeight = 9;

    explicit CLayout(QObject* parent = nullptr) : CGridLayout(parent) {}

    // The grid values of one group; the form's generators all start at (0, 0) and fill rows.
    void setGrid(const QPoint& origin, int offset, int count, int perRow, int horizontalGap, int verticalGap,
                 bool rowWise, const QPoint& start);
    void setChannelNotifier(CValueRangeProxy** notifier) { mChannelNotifier = notifier; }
    CValueRangeProxy** channelNotifier() const { return mChannelNotifier; }
    // Where the cells' image strips come from: the form's, so that a strip is read once per window.
    void setImageSource(std::function<QPixmap(const QString&)> source) { mImageSource = std::move(source); }
    QPixmap image(const QString& path) const;

    // A 7 by 9 slash label at position in parent; null for a null parent.
    QLabel* createPairButton(QWidget* parent, int pairNumber, QPoint& position);
    // For an even index, a pair label at position, announced by pairCreated.
    void setPairPoint(QWidget* parent, QWidget* cell, QPoint& position, int index, int offset);

signals:
    void pairCreated(QWidget* widget);

protected:
    CValueRangeProxy** mChannelNotifier = nullptr;
    std::function<QPixmap(const QString&)> mImageSource;
};
