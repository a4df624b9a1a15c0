// The cell factory of the four scene lists: which scene each row shows and which cell sits in
// each column of the left (number, title) and right (protect, comment, focus, time, fading,
// fade time) list.
#pragma once

#include "ListViewICellFactory.h"

#include <QFont>

class IMemAPI;

class CellFactory_sceneMemory : public ListView::ICellFactory {
public:
    static constexpr int kTitleLength = 16;
    static constexpr int kCommentLength = 32;
    static constexpr int kFocusColumns = 8;
    static constexpr int kFirstFocusColumn = 2;

    CellFactory_sceneMemory(IMemAPI& memAPI, ListView& partner, bool fileSide, bool leftList);
    ~CellFactory_sceneMemory() override;

    ListViewContent* createListViewContent() const override;
    ListView::ICell* createCell(const Utility::MatrixPos& pos) const override;
    int firstEntry() const { return mFirst; }

private:
    IMemAPI& mMemAPI;
    ListView& mPartner;
    bool mFileSide;
    bool mLeft;
    int mFirst = 0;
    QFont mFont;
};
