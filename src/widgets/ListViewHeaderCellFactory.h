// The cells of a list header: a title beginning with ":" names a compiled-in image, any other is
// written as text on the header's colours.
#pragma once

#include "ListViewICellFactory.h"

#include <QFont>
#include <QString>
#include <QVector>

#include <vector>

class ListViewHeaderItem {
public:
    ListViewHeaderItem(const QString& text, int width) : mText(text), mWidth(width) {}
    const QString& text() const { return mText; }
    int width() const { return mWidth; }

private:
    QString mText;
    int mWidth;
};

class ListViewHeaderCellFactory : public ListView::ICellFactory {
public:
    ListViewHeaderCellFactory() = default;
    ListViewHeaderCellFactory(const std::vector<ListViewHeaderItem>& items, const QFont& font);

    ListView::ICell* createCell(const Utility::MatrixPos& pos) const override;
    virtual void setup(const std::vector<ListViewHeaderItem>& items, const QFont& font);
    const QVector<QString>& titles() const { return mTitles; }

private:
    QVector<QString> mTitles;
    QFont mFont;
};
