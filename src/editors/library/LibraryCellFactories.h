// The cell factories of the library lists, one per library kind: which entry each row shows,
// which cell sits in each column and which entries are read-only.
#pragma once

#include "ListViewICellFactory.h"

#include <QFont>

class IMemAPI;

// Base of the per-kind factories: it holds the side and kind and works out the entry offset, while
// the subclasses decide in createCell() what their own columns show.
class CellFactory : public ListView::ICellFactory {
public:
    CellFactory(IMemAPI& memAPI, bool fileSide, int kind, bool allowCopyReadOnly);

    ListViewContent* createListViewContent() const override;

    IMemAPI& memapi() const { return mMemAPI; }
    bool isFileSide() const { return mFileSide; }
    int libKind() const { return mKind; }
    bool allowCopyReadOnlyRow() const { return mAllowCopyReadOnly; }
    // The entry in row 0; the entry of any row is this plus the row.
    int libIndexOffset() const { return mOffset; }
    // Counted from entry 0, even on the file side, whose rows begin after these entries.
    int numOfReadOnly() const { return mReadOnlyCount; }
    const QFont& font() const { return mFont; }
    const QFont& typeFont() const { return mTypeFont; }

protected:
    // The number, title and (console side) read-only mark columns; null past them.
    ListView::ICell* createCommonCell(int entry, QObject* info, int column) const;
    // The column of the first kind-specific cell.
    int firstOwnColumn() const { return mFileSide ? 2 : 3; }
    // Null when the memory interface refuses the entry; the cells then treat it as an empty entry.
    QObject* entryObject(int entry) const;

private:
    // Held by reference, so the memory interface must outlive the factory.
    IMemAPI& mMemAPI;
    bool mFileSide;
    int mKind;
    // Handed on to each list content that this factory creates.
    bool mAllowCopyReadOnly;
    // Stays 0, like the count below, when the bounds query in the constructor fails.
    int mOffset = 0;
    int mReadOnlyCount = 0;
    QFont mFont;
    QFont mTypeFont;
};

// Adds one column, the 48V image.
class CellFactory_inputCh : public CellFactory {
public:
    CellFactory_inputCh(IMemAPI& memAPI, bool fileSide);
    ListView::ICell* createCell(const Utility::MatrixPos& pos) const override;
};

// Adds one column with the output type as text.
class CellFactory_outputCh : public CellFactory {
public:
    CellFactory_outputCh(IMemAPI& memAPI, bool fileSide);
    ListView::ICell* createCell(const Utility::MatrixPos& pos) const override;
};

// Shows the shared columns only.
class CellFactory_inputEQ : public CellFactory {
public:
    CellFactory_inputEQ(IMemAPI& memAPI, bool fileSide);
    ListView::ICell* createCell(const Utility::MatrixPos& pos) const override;
};

class CellFactory_outputEQ : public CellFactory {
public:
    CellFactory_outputEQ(IMemAPI& memAPI, bool fileSide);
    ListView::ICell* createCell(const Utility::MatrixPos& pos) const override;
};

// Adds three columns: the dynamics type, then the marks for the first and the second dynamics.
class CellFactory_dynamics : public CellFactory {
public:
    CellFactory_dynamics(IMemAPI& memAPI, bool fileSide);
    ListView::ICell* createCell(const Utility::MatrixPos& pos) const override;
};

// Adds one column with the GEQ type as text.
class CellFactory_GEQ : public CellFactory {
public:
    CellFactory_GEQ(IMemAPI& memAPI, bool fileSide);
    ListView::ICell* createCell(const Utility::MatrixPos& pos) const override;
};

// Shows the shared columns only, like the EQ lists.
class CellFactory_effect : public CellFactory {
public:
    CellFactory_effect(IMemAPI& memAPI, bool fileSide);
    ListView::ICell* createCell(const Utility::MatrixPos& pos) const override;
};
