/*
 * Creates the cells of one library list. The base constructor asks the memory interface for the
 * kind's bounds and derives from them the entry of row 0 and the number of read-only entries. Each
 * createCell() adds its row to that offset, then builds a kind-specific cell or leaves the shared
 * columns to createCommonCell(). The bounds are read once, so a factory keeps the limits it found
 * when it was constructed. A null cell means that the column has nothing to show.
 */
#include "LibraryCellFactories.h"

#include "IMemAPI.h"
#include "LibraryFunctions.h"
#include "LibraryListCells.h"
#include "LibraryListViewContent.h"
#include "TLibData.h"

#include <QPixmap>

using namespace NSLibrary;

namespace {

constexpr Qt::Alignment kCentred = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kLeft = Qt::AlignLeft | Qt::AlignVCenter;
constexpr int kTitleLength = 16;
// The strips stack this many frames, and stripFrame() divides their height by it.
constexpr int kTwoFrames = 2;

// A path that cannot be loaded gives a null pixmap, for which the image cells paint nothing.
QPixmap strip(const char* path) {
    return QPixmap(QString::fromLatin1(path));
}

} // namespace

CellFactory::CellFactory(IMemAPI& memAPI, bool fileSide, int kind, bool allowCopyReadOnly)
    : mMemAPI(memAPI), mFileSide(fileSide), mKind(kind), mAllowCopyReadOnly(allowCopyReadOnly),
      mFont(QStringLiteral("Dewarden Big Font"), 10), mTypeFont(QStringLiteral("Dewarden Dot Font 1"), 10) {
    // Only the bounds are wanted, so no place for an entry object is passed. When the call fails,
    // offset and count stay 0.
    IMemAPI::TLibData bounds;
    if (memAPI.MAPI_getLibInfo(kind, 0, nullptr, &bounds, fileSide, 0) == 0) {
        // The file side leaves out the read-only entries. With lastReadOnly 2 and firstEntry 0,
        // row 0 shows entry 3 on the file side and entry 0 on the console side.
        mOffset = fileSide ? bounds.lastReadOnly + 1 : bounds.firstEntry;
        // Counted from entry 0, so that entry < mReadOnlyCount is the read-only test: lastReadOnly
        // 2 gives 3, which covers entries 0 to 2.
        mReadOnlyCount = bounds.lastReadOnly + 1;
    }
}

ListViewContent* CellFactory::createListViewContent() const {
    return new LibraryListViewContent(nullptr, mMemAPI, mKind, mFileSide, mAllowCopyReadOnly);
}

QObject* CellFactory::entryObject(int entry) const {
    return getLibInfo(mMemAPI, mKind, entry, mFileSide);
}

ListView::ICell* CellFactory::createCommonCell(int entry, QObject* info, int column) const {
    const ListView::TextCellPalette palette;
    switch (column) {
    case 0:
        // The entry is passed twice, once as the entry to look up and once as the value to print,
        // so entry 7 reads 007.
        return new LibValueTextCell(mMemAPI, info, mFileSide, entry, entry, QStringLiteral("%03d"), kCentred,
                                    mFont, palette);
    case 1:
        // Read-only is decided here from the entry number and stays fixed in the cell. File side
        // rows start past the read-only entries, so their titles remain editable.
        return new LibNamedParamEditableTextCell(mMemAPI, info, mFileSide, entry, QStringLiteral("lib_title"),
                                                 kTitleLength, kLeft, entry < mReadOnlyCount, mFont, palette);
    case 2:
        // Column 2 is the mark on the console side only; on the file side it already belongs to
        // the kind, as firstOwnColumn() tells.
        if (!mFileSide)
            return new LibNamedParamImageCell(mMemAPI, info, mFileSide, entry,
                                              QStringLiteral("lib_read_only"),
                                              strip(":/img/k9rx_libr_btn_r_on.png"), kTwoFrames);
        return nullptr;
    default:
        return nullptr;
    }
}

// The seven constructors differ only in kind and copy permission.
#define K9_LIB_FACTORY(Name, Kind, AllowCopy)                                                                \
    Name::Name(IMemAPI& memAPI, bool fileSide) : CellFactory(memAPI, fileSide, Kind, AllowCopy) {}

K9_LIB_FACTORY(CellFactory_inputCh, kLibInputChannel, false)
K9_LIB_FACTORY(CellFactory_outputCh, kLibOutputChannel, false)
K9_LIB_FACTORY(CellFactory_inputEQ, kLibInputEQ, true)
K9_LIB_FACTORY(CellFactory_outputEQ, kLibOutputEQ, true)
K9_LIB_FACTORY(CellFactory_dynamics, kLibDynamics, true)
K9_LIB_FACTORY(CellFactory_GEQ, kLibGEQ, false)
K9_LIB_FACTORY(CellFactory_effect, kLibEffect, true)
#undef K9_LIB_FACTORY

ListView::ICell* CellFactory_inputCh::createCell(const Utility::MatrixPos& pos) const {
    // Rows count from 0 on both sides, so the offset has to be added before anything is looked up
    // by entry number.
    const int entry = libIndexOffset() + pos.row;
    QObject* info = entryObject(entry);
    // Column 2 on the file side and column 3 on the console side; columns past it get null.
    if (pos.column == firstOwnColumn())
        return new InputCh48VCell(memapi(), info, isFileSide(), entry, strip(":/img/k9rx_scen_btn_48v.png"),
                                  kTwoFrames);
    return pos.column < firstOwnColumn() ? createCommonCell(entry, info, pos.column) : nullptr;
}

ListView::ICell* CellFactory_outputCh::createCell(const Utility::MatrixPos& pos) const {
    const int entry = libIndexOffset() + pos.row;
    QObject* info = entryObject(entry);
    if (pos.column == firstOwnColumn())
        return new OutputChTypeCell(memapi(), info, isFileSide(), entry, kLeft, typeFont());
    return pos.column < firstOwnColumn() ? createCommonCell(entry, info, pos.column) : nullptr;
}

ListView::ICell* CellFactory_inputEQ::createCell(const Utility::MatrixPos& pos) const {
    const int entry = libIndexOffset() + pos.row;
    // This kind has no columns of its own, so the entry is looked up only for the shared columns
    // and the rest are null.
    return pos.column < firstOwnColumn() ? createCommonCell(entry, entryObject(entry), pos.column) : nullptr;
}

ListView::ICell* CellFactory_outputEQ::createCell(const Utility::MatrixPos& pos) const {
    const int entry = libIndexOffset() + pos.row;
    return pos.column < firstOwnColumn() ? createCommonCell(entry, entryObject(entry), pos.column) : nullptr;
}

ListView::ICell* CellFactory_dynamics::createCell(const Utility::MatrixPos& pos) const {
    const int entry = libIndexOffset() + pos.row;
    QObject* info = entryObject(entry);
    // Counting from the first own column lets the same cases serve both sides: file column 3 and
    // console column 4 both give 1. Shared columns come out negative and are caught in the default
    // case.
    const int own = pos.column - firstOwnColumn();
    switch (own) {
    case 0:
        return new DynamicsTypeCell(memapi(), info, isFileSide(), entry, kLeft, typeFont());
    case 1:
        // The flag picks the test for the first or the second dynamics; both marks are worked out
        // from the same entry.
        return new DynamicsNoCell(true, memapi(), info, isFileSide(), entry,
                                  strip(":/img/k9rx_libr_btn_1_on.png"), kTwoFrames);
    case 2:
        return new DynamicsNoCell(false, memapi(), info, isFileSide(), entry,
                                  strip(":/img/k9rx_libr_btn_2_on.png"), kTwoFrames);
    default:
        return own < 0 ? createCommonCell(entry, info, pos.column) : nullptr;
    }
}

ListView::ICell* CellFactory_GEQ::createCell(const Utility::MatrixPos& pos) const {
    const int entry = libIndexOffset() + pos.row;
    QObject* info = entryObject(entry);
    if (pos.column == firstOwnColumn())
        return new GEQTypeCell(memapi(), info, isFileSide(), entry, kLeft, typeFont());
    return pos.column < firstOwnColumn() ? createCommonCell(entry, info, pos.column) : nullptr;
}

ListView::ICell* CellFactory_effect::createCell(const Utility::MatrixPos& pos) const {
    const int entry = libIndexOffset() + pos.row;
    return pos.column < firstOwnColumn() ? createCommonCell(entry, entryObject(entry), pos.column) : nullptr;
}
