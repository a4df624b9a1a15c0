/*
 * Turns a row and column of a scene list into the cell shown there. The constructor works out
 * which scene row 0 stands for, and createCell adds the row to it, fetches that scene's info
 * object and picks the cell class by list and column. The same class serves all four lists: the
 * two flags given at construction select the file or console side and the left or right list, and
 * they are also passed on to the list content.
 */
#include "CellFactory_sceneMemory.h"

#include "IMemAPI.h"
#include "LibraryFunctions.h"
#include "SceneListCells.h"
#include "SceneMemoryListViewContent.h"
#include "TLibData.h"

using namespace NSLibrary;

namespace {

constexpr Qt::Alignment kSceneCentred = Qt::AlignHCenter | Qt::AlignVCenter;
constexpr Qt::Alignment kSceneLeft = Qt::AlignLeft | Qt::AlignVCenter;

struct FocusColumn {
    LibFocusParamOnOffButtonCell::FocusMode mode;
    const char* strip;
};
// Indexed by column minus kFirstFocusColumn, so the order here is the order on screen: column 5
// takes entry 3, the in-patch button. Keep the number of entries equal to kFocusColumns, since a
// missing one would be left with a null strip.
const FocusColumn kFocusColumnsOf[CellFactory_sceneMemory::kFocusColumns] = {
    {LibFocusParamOnOffButtonCell::kFocusAll, ":/img/k9rx_scen_btn_focus_all.png"},
    {LibFocusParamOnOffButtonCell::kFocusRack, ":/img/k9rx_scen_btn_focus_rack.png"},
    {LibFocusParamOnOffButtonCell::kFocusHeadAmp, ":/img/k9rx_scen_btn_focus_ha.png"},
    {LibFocusParamOnOffButtonCell::kFocusInPatch, ":/img/k9rx_scen_btn_focus_inpatch.png"},
    {LibFocusParamOnOffButtonCell::kFocusOutPatch, ":/img/k9rx_scen_btn_focus_outpatch.png"},
    {LibFocusParamOnOffButtonCell::kFocusInput, ":/img/k9rx_scen_btn_focus_in.png"},
    {LibFocusParamOnOffButtonCell::kFocusOutput, ":/img/k9rx_scen_btn_focus_out.png"},
    {LibFocusParamOnOffButtonCell::kFocusWithSend, ":/img/k9rx_scen_btn_focus_withsend.png"},
};

// Columns 2 to 9 are absent because createCell handles the focus buttons before its switch. 2 + 8
// makes 10 the first column after them, so a change in kFocusColumns means renumbering the last
// three.
enum RightColumn {
    kProtectColumn = 0,
    kCommentColumn = 1,
    kTimeColumn = 10,
    kFadingColumn = 11,
    kFadeTimeColumn = 12,
};

} // namespace

CellFactory_sceneMemory::CellFactory_sceneMemory(IMemAPI& memAPI, ListView& partner, bool fileSide,
                                                 bool leftList)
    : mMemAPI(memAPI), mPartner(partner), mFileSide(fileSide), mLeft(leftList),
      mFont(QStringLiteral("Dewarden Big Font"), 10) {
    IMemAPI::TLibData bounds;
    // Zero means success. The file side starts just after the read-only entries, so a lastReadOnly
    // of 0 makes row 0 show scene 1; the console side starts at firstEntry and so includes the
    // read-only ones from there on. If the query fails, mFirst stays 0.
    if (memAPI.MAPI_getLibInfo(kLibScene, 0, nullptr, &bounds, fileSide, 0) == 0)
        mFirst = fileSide ? bounds.lastReadOnly + 1 : bounds.firstEntry;
}

CellFactory_sceneMemory::~CellFactory_sceneMemory() = default;

ListViewContent* CellFactory_sceneMemory::createListViewContent() const {
    return new SceneMemoryListViewContent(mMemAPI, mPartner, mFileSide, mLeft);
}

ListView::ICell* CellFactory_sceneMemory::createCell(const Utility::MatrixPos& pos) const {
    // With mFirst 1, row 6 is scene 7. The row is not checked against the last scene here.
    const int entry = mFirst + pos.row;
    QObject* info = getLibInfo(mMemAPI, kLibScene, entry, mFileSide);
    const ListView::TextCellPalette palette;
    if (mLeft) {
        // The entry is passed twice, as the scene the cell belongs to and as the value to print;
        // scene 7 reads 007.
        if (pos.column == 0)
            return new LibValueTextCell(mMemAPI, info, mFileSide, entry, entry, QStringLiteral("%03d"),
                                        kSceneCentred, mFont, palette);
        if (pos.column == 1)
            return new SceneNamedParamEditableTextCell(mMemAPI, info, mFileSide, entry,
                                                       QStringLiteral("lib_title"), kTitleLength, kSceneLeft,
                                                       mFont, palette);
        return nullptr;
    }
    if (pos.column >= kFirstFocusColumn && pos.column < kFirstFocusColumn + kFocusColumns) {
        const FocusColumn& focus = kFocusColumnsOf[pos.column - kFirstFocusColumn];
        return new LibFocusParamOnOffButtonCell(mMemAPI, info, mFileSide, entry,
                                                QStringLiteral("lib_focusrecall"), focus.mode,
                                                QPixmap(QString::fromLatin1(focus.strip)));
    }
    switch (pos.column) {
    case kProtectColumn:
        // The protect column is the one place where the two sides use different cell classes;
        // elsewhere the side is only an argument.
        if (!mFileSide)
            return new SceneParamImageCell(mMemAPI, info, mFileSide, entry);
        return new LibNamedParamImageCell(mMemAPI, info, mFileSide, entry, QStringLiteral("lib_protect"),
                                          QPixmap(QStringLiteral(":/img/k9rx_scen_btn_rock.png")), 2);
    case kCommentColumn:
        return new SceneNamedParamEditableTextCell(mMemAPI, info, mFileSide, entry,
                                                   QStringLiteral("lib_comment"), kCommentLength, kSceneLeft,
                                                   mFont, palette);
    case kTimeColumn:
        return new DateTimeCell(mMemAPI, info, mFileSide, entry, kSceneCentred, mFont);
    case kFadingColumn:
        return new SceneIndParamOnOffButtonCell(
            mMemAPI, info, mFileSide, entry, IMemAPI::TSingleBaseAddress{0, 0, 0},
            QStringLiteral("lib_fadetime_level_on"),
            QPixmap(QStringLiteral(":/img/k9rx_scen_btn_focus_fading.png")));
    case kFadeTimeColumn:
        return new FadeTimeCell(mMemAPI, info, mFileSide, entry, QStringLiteral("lib_fadetime_master"),
                                kCommentLength, kSceneCentred, mFont, palette);
    // A column outside the list's set yields a null cell, as in the left list, so callers must
    // allow for it.
    default:
        return nullptr;
    }
}
