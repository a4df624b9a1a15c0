// A grid header: a background image of a row or column of cells with one cell, the cursor, shown
// from a second image.
#pragma once

#include <QFrame>
#include <QPixmap>
#include <QVector>

class CCursorLabel : public QFrame {
    Q_OBJECT
public:
    CCursorLabel(QWidget* parent, const char* name, const QString& backgroundPath, const QString& cursorPath,
                 int cellCount, int cursorWidth, int cursorHeight, const QString& steps, bool horizontal,
                 int xOrigin, int yOrigin);

    // The first position is start; each further one adds the next step, the steps repeating.
    void setPosList(int cellCount, const QString& steps, int start);
    virtual int getPos(int index) const;
    int cursor() const { return mCursor; }
    const QVector<int>& positions() const { return mPositions; }

public slots:
    void setCursor(int index);
    void clearCursor();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int mCursor = -1;
    int mCellCount = 0;
    int mCursorWidth = 0;
    int mCursorHeight = 0;
    int mXOrigin = 0;
    int mYOrigin = 0;
    bool mHorizontal = true;
    QPixmap mCursorImage;
    QPixmap mBackground;
    QVector<int> mPositions;
};
