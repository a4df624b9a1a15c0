/*
 * Runs the scene library page, where a file side and a console side each show one table as two
 * lists, a narrow left one and a wide right one that share rows and selection. The constructor
 * builds and connects the controls, goSetupWindow then needs a memory interface to fill the lists,
 * and postInitialize couples the scroll bars. A click or a drop goes through makeActive, which
 * picks the side the buttons act on, and slotSelectionChanged derives the button states from it.
 * Library signals just repaint the lists.
 */
#include "CLibTemplate2.h"

#include "CFrame.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CellFactory_sceneMemory.h"
#include "IMemAPI.h"
#include "LibraryFunctions.h"
#include "ListViewHeader.h"
#include "TLibData.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <array>

using namespace NSLibrary;

namespace {

const QColor kSceneForeground(102, 102, 102);
using SceneColumns = std::vector<std::pair<QString, int>>;
constexpr int kFocusWidth = 32;

const SceneColumns& leftColumns() {
    static const SceneColumns columns{{QStringLiteral("No."), 35}, {QStringLiteral("TITLE"), 120}};
    return columns;
}

// The header of the right list names the eight focus columns once, over their whole width.
const SceneColumns& rightHeaderColumns() {
    // The FOCUS title is as wide as the focus columns below it and the one-pixel gaps between
    // them: with eight columns 8 * 32 + 7 = 263.
    static const SceneColumns columns{
        {QStringLiteral(":/img/k9rx_scen_bak_rock.png"), 19},
        {QStringLiteral("COMMENT"), 233},
        {QStringLiteral("FOCUS"),
         CellFactory_sceneMemory::kFocusColumns * kFocusWidth + CellFactory_sceneMemory::kFocusColumns - 1},
        {QStringLiteral("TIME STAMP"), 129},
        {QStringLiteral("FADING"), 56},
        {QStringLiteral("FADE TIME"), 79}};
    return columns;
}

// Has to match rightHeaderColumns with FOCUS split into its single columns, or titles and cells
// drift apart. With eight focus columns the header is 779 wide plus 5 gaps and the list 772 plus
// 12 gaps, both 784.
std::vector<int> rightListWidths() {
    std::vector<int> widths{19, 233};
    widths.insert(widths.end(), CellFactory_sceneMemory::kFocusColumns, kFocusWidth);
    widths.insert(widths.end(), {129, 56, 79});
    return widths;
}

void sceneForeground(QWidget* widget) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, kSceneForeground);
    pal.setColor(QPalette::All, QPalette::Window, kSceneForeground);
    widget->setPalette(pal);
}

// The two connections do not loop, since a bar set to the value it already has emits nothing. A
// bar with a shorter range clamps what it gets and can pull the other back: 80 sent to a bar
// ending at 50 returns as 50. Coupled bars therefore need equal ranges.
void coupleBars(QScrollBar* a, QScrollBar* b) {
    QObject::connect(a, &QScrollBar::valueChanged, b, &QScrollBar::setValue);
    QObject::connect(b, &QScrollBar::valueChanged, a, &QScrollBar::setValue);
}

// A refused store or recall is an error, a refused recall naming the scene: the mix is not that scene.
const CLibPageBase::Style kSceneStyle{QMessageBox::Critical, QT_TRANSLATE_NOOP("CLibPageBase", "Error"), true,
                                      true, false};

} // namespace

CLibTemplate2::CLibTemplate2(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : CLibPageBase(parent, kSceneStyle) {
    // The controls have to exist before init touches them, and the name is set afterwards so that
    // the caller's name is the one that stays.
    setupUi(this);
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(attribute);
    init();
}

CLibTemplate2::~CLibTemplate2() = default;

void CLibTemplate2::init() {
    for (ListViewHeader* header :
         {cListFileHeader, cListFileHeader2, cListInternalHeader, cListInternalHeader2}) {
        header->setFixedHeight(kHeaderHeight);
        header->setFont(QFont(QStringLiteral("Dewarden Big Font"), 10));
    }
    for (QWidget* left : {static_cast<QWidget*>(cListFileHeader), static_cast<QWidget*>(cListFile),
                          static_cast<QWidget*>(cListInternalHeader), static_cast<QWidget*>(cListInternal)})
        left->setFixedWidth(kSceneLeftListWidth);
    for (QWidget* frame : {static_cast<QWidget*>(frame12), static_cast<QWidget*>(frame13),
                           static_cast<QWidget*>(frame3), static_cast<QWidget*>(frame14)})
        sceneForeground(frame);
    QPalette pal = lblDisplay->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::All, QPalette::Window, Qt::black);
    lblDisplay->setPalette(pal);
    // Qt paints the palette's Window colour behind a plain child widget only with this switched
    // on; the black set above depends on it.
    lblDisplay->setAutoFillBackground(true);
    lblDisplay->setText(QStringLiteral("NO FILE"));

    connect(onoffFileOpen, &QPushButton::clicked, this, &CLibTemplate2::FileOpenEvent);
    connect(onoffFileClose, &QPushButton::clicked, this, &CLibTemplate2::FileCloseEvent);
    connect(onoffFileSave, &QPushButton::clicked, this, &CLibTemplate2::FileSaveEvent);
    connect(onoffFileSaveAs, &QPushButton::clicked, this, &CLibTemplate2::FileSaveAsEvent);
    connect(onoffStore, &QPushButton::clicked, this, &CLibTemplate2::MainStoreEvent);
    connect(onoffRecall, &QPushButton::clicked, this, &CLibTemplate2::MainRecallEvent);
    connect(onoffClear, &QPushButton::clicked, this, &CLibTemplate2::MainClearEvent);
    connect(onoffUndo, &QPushButton::clicked, this, &CLibTemplate2::MainUndoEvent);
    connect(onoffProtect, &QPushButton::clicked, this, &CLibTemplate2::MainProtectEvent);
}

LibraryListViewContent* CLibTemplate2::content(int index) const {
    // Null stands for an index out of range as well as for a list without library content, so
    // callers have one case to check.
    return index >= 0 && index < kContents ? mContents[index].data() : nullptr;
}

// Builds one side from its two lists and headers, with the same row count for both lists so that a
// row number means the same scene in either. It dereferences mMemAPI, which goSetupWindow must
// have set before.
void CLibTemplate2::setupSide(ListView* left, ListView* right, ListViewHeader* leftHeader,
                              ListViewHeader* rightHeader, bool fileSide, int rows) {
    const QMargins margins(0, 0, 1, 0);
    auto headerItems = [](const SceneColumns& columns) {
        std::vector<ListViewHeader::Item> items;
        for (const auto& c : columns)
            items.push_back(ListViewHeader::Item{c.first, c.second});
        return items;
    };
    leftHeader->setup(headerItems(leftColumns()), margins, QSize(leftColumns().front().second, kHeaderHeight),
                      1, 1);
    rightHeader->setup(headerItems(rightHeaderColumns()), margins,
                       QSize(rightHeaderColumns().front().second, kHeaderHeight), 1, 1);

    // Both factories are given the opposite list, and the last argument tells the left one from
    // the right one.
    const CellFactory_sceneMemory leftFactory(*mMemAPI, *right, fileSide, true);
    const CellFactory_sceneMemory rightFactory(*mMemAPI, *left, fileSide, false);
    left->setup(Utility::MatrixSize{rows, int(leftColumns().size())}, margins,
                QSize(leftColumns().front().second, kRowHeight), 1, 1, leftFactory);
    for (size_t c = 0; c < leftColumns().size(); ++c)
        left->setColWidth(int(c), leftColumns()[c].second);
    const std::vector<int> widths = rightListWidths();
    right->setup(Utility::MatrixSize{rows, int(widths.size())}, margins, QSize(widths.front(), kRowHeight), 1,
                 1, rightFactory);
    for (size_t c = 0; c < widths.size(); ++c)
        right->setColWidth(int(c), widths[c]);

    // The right header scrolls sideways with its list. The left pair has a fixed common width and
    // is not coupled.
    coupleBars(right->horizontalScrollBar(), rightHeader->horizontalScrollBar());
    // The selection is passed both ways, so that the two lists highlight the same rows as if they
    // were one.
    connect(left, &ListView::selectionChanged, right, &ListView::setSelectedRows);
    connect(right, &ListView::selectionChanged, left, &ListView::setSelectedRows);
    // The page listens to the left list alone; a selection made in the right one is first handed
    // to the left by the connection above.
    connect(left, &ListView::selectionChanged, this, &CLibTemplate2::slotSelectionChanged);
}

// Fills the page for one library kind. Without a memory interface, or when the bounds of either
// side cannot be read, it returns before the lists are built, and mContents stays as it was.
void CLibTemplate2::goSetupWindow(IMemAPI* memAPI, int kind) {
    mMemAPI = memAPI;
    if (!memAPI)
        return;
    mKind = kind;
    IMemAPI::TLibData fileBounds;
    IMemAPI::TLibData consoleBounds;
    if (memAPI->MAPI_getLibInfo(kind, 0, nullptr, &fileBounds, true, 0) != 0 ||
        memAPI->MAPI_getLibInfo(kind, 0, nullptr, &consoleBounds, false, 0) != 0)
        return;
    for (CLibTemplateFile* file : {&mFile, &mFile2}) {
        file->setMemApi(memAPI);
        file->setFileNameDisp(lblDisplay);
    }
    mFile.setListView(cListFile);
    mFile2.setListView(cListFile2);
    mFile.getValues(kind);
    mFile2.getValues(kind);
    // These signatures are plain strings matched at run time, so renaming a slot or changing its
    // arguments still compiles but breaks the connection.
    memAPI->MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), this, SLOT(libAttrChanged(int, int, int)),
                            true);
    memAPI->MAPI_signalSlot(SIGNAL(libRecalled(int, int, int)), this, SLOT(libRecalled(int, int, int)), true);

    // The file side leaves out the read-only entries at the front: a last entry of 100 and a last
    // read-only entry of 2 give 98 rows.
    setupSide(cListFile, cListFile2, cListFileHeader, cListFileHeader2, true,
              qMax(0, fileBounds.lastEntry - fileBounds.lastReadOnly));
    // The console side counts both ends, so entries 0 to 99 give 100 rows. An empty library could
    // give a negative count, which qMax turns into 0.
    setupSide(cListInternal, cListInternal2, cListInternalHeader, cListInternalHeader2, false,
              qMax(0, consoleBounds.lastEntry - consoleBounds.firstEntry + 1));

    // The order must be that of the index constants, file side first: dragSlots below uses the
    // same order, and i < kConsoleLeft serves as the test for the file side.
    ListView* lists[kContents] = {cListFile, cListFile2, cListInternal, cListInternal2};
    for (int i = 0; i < kContents; ++i)
        mContents[i] = qobject_cast<LibraryListViewContent*>(lists[i]->content());
    for (int i : {kFileLeft, kFileRight})
        if (mContents[i])
            connect(mContents[i], &ListViewContent::clicked, this, &CLibTemplate2::fileSideListViewClicked);
    for (int i : {kConsoleLeft, kConsoleRight})
        if (mContents[i])
            connect(mContents[i], &ListViewContent::clicked, this,
                    &CLibTemplate2::internalSideListViewClicked);
    // A drop highlights the scenes it wrote on the side it landed on: the buttons act on those
    // from then on, as after a click there.
    for (int i = 0; i < kContents; ++i)
        if (LibraryListViewContent* content = mContents[i])
            connect(content, &LibraryListViewContent::endDragging, this, [this, content, i] {
                // A drop that leaves no rows selected does not change the active side.
                if (!content->selectedRows().empty())
                    makeActive(i < kConsoleLeft);
            });
    using Slot = void (CLibTemplate2::*)(int);
    const Slot dragSlots[kContents] = {
        &CLibTemplate2::fileSideListViewDraggingL, &CLibTemplate2::fileSideListViewDraggingR,
        &CLibTemplate2::internalSideListViewDraggingL, &CLibTemplate2::internalSideListViewDraggingR};
    for (int i = 0; i < kContents; ++i)
        if (mContents[i]) {
            // Copied into the lambda because dragSlots is gone once this method returns, while the
            // connection lives on.
            const Slot slot = dragSlots[i];
            connect(mContents[i], &LibraryListViewContent::dragging, this,
                    [this, slot](int row, int, auto) { (this->*slot)(row); });
        }
    // After the first setup no side is active yet, so the buttons have nothing to act on until a
    // click or a drop calls makeActive.
    disableAllButtons();
}

// Runs its body once, as a second pass would double the connections. The vertical bars form a
// chain from the outer bar over the left list to the right list, so moving one moves the other
// two. Sideways, the outer bar is tied to the right list, whose header already follows it.
void CLibTemplate2::postInitialize() {
    if (mPostInitialized)
        return;
    mPostInitialized = true;
    coupleBars(sbFileListView, cListFile->verticalScrollBar());
    coupleBars(cListFile->verticalScrollBar(), cListFile2->verticalScrollBar());
    coupleBars(hsbFileListView, cListFile2->horizontalScrollBar());
    coupleBars(sbInternalDataListView, cListInternal->verticalScrollBar());
    coupleBars(cListInternal->verticalScrollBar(), cListInternal2->verticalScrollBar());
    coupleBars(hsbInternalDataListView, cListInternal2->horizontalScrollBar());
    // A list gets its real range when the layout gives it its width, often after the page was
    // shown: an outer bar still on the stand-in range would not reach the list's start again.
    for (ListView* list : {cListFile, cListFile2, cListInternal, cListInternal2})
        for (QScrollBar* bar : {list->verticalScrollBar(), list->horizontalScrollBar()})
            connect(bar, &QScrollBar::rangeChanged, this, [this] { syncScrollBars(false); });
    syncScrollBars(false);
}

// ---- sizes ----

void CLibTemplate2::syncScrollBars(bool showing) {
    mirrorScrollBar(sbFileListView, cListFile->verticalScrollBar());
    mirrorScrollBar(sbInternalDataListView, cListInternal->verticalScrollBar());
    const std::pair<QScrollBar*, ListView*> sideways[] = {{hsbFileListView, cListFile2},
                                                          {hsbInternalDataListView, cListInternal2}};
    for (const auto& pair : sideways) {
        const QScrollBar* inner = pair.second->horizontalScrollBar();
        // On showing, the list may not have its width yet and reports no sideways range, so the
        // outer bar gets a fallback range. Later calls with showing false copy the list's real
        // range, even an empty one.
        if (showing && inner->maximum() < 1)
            pair.first->setRange(0, kFallbackHorizontalRange);
        else
            mirrorScrollBar(pair.first, inner);
    }
}

void CLibTemplate2::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    syncScrollBars(false);
}

void CLibTemplate2::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Passing true allows the fallback range, which resizing and range changes do not use.
    syncScrollBars(true);
}

void CLibTemplate2::closeEvent(QCloseEvent* event) {
    event->accept();
}

// ---- selection and buttons ----

void CLibTemplate2::disableAllButtons() {
    for (COnOffButton* b : {onoffStore, onoffRecall, onoffClear, onoffUndo, onoffProtect})
        b->setEnabled(false);
}

// Makes one side the target of the buttons. mActive is that side's left list even after a click in
// the right one, since both hold the same selection. Highlighting is switched off on the other
// side, so that the user sees which scenes a button will affect, and the button states are then
// worked out again.
void CLibTemplate2::makeActive(bool fileSide) {
    mActive = mContents[fileSide ? kFileLeft : kConsoleLeft];
    for (int i = 0; i < kContents; ++i)
        if (mContents[i])
            mContents[i]->setSelectionDrawingEnabled((i < kConsoleLeft) == fileSide);
    slotSelectionChanged();
}

void CLibTemplate2::fileSideListViewClicked() {
    makeActive(true);
}

void CLibTemplate2::internalSideListViewClicked() {
    makeActive(false);
}

void CLibTemplate2::slotSelectionChanged() {
    // Every operation ends here: the file label follows what the file side now holds.
    mFile.setFileName();
    // With no active side or no memory interface the buttons keep their present state; the file
    // label above has been refreshed anyway.
    if (!mActive || !api())
        return;
    const Selection s = evaluateSelection();
    applyButtonStates(s, true, true, onoffStore, onoffRecall, onoffClear, onoffUndo);
    // One valid scene that is not read-only is enough: 3 valid with 1 read-only enables the
    // button, while 0 valid fails because 0 < 0 is false.
    onoffProtect->setEnabled(s.readOnly < s.valid);
    // Shown pressed when the whole selection is valid and protected and not entirely read-only. Of
    // 3 valid scenes, 3 protected with 1 read-only give pressed; 2 protected, or 3 read-only, give
    // released.
    onoffProtect->setChecked(s.selected > 0 && s.valid == s.selected && s.protectedCount == s.selected &&
                             s.readOnly < s.valid);
}

// ---- library events ----

void CLibTemplate2::repaintSide(bool fileSide) {
    // Both lists of a side are repainted together, because a scene's row is spread over the two.
    const std::array<int, 2> lists = fileSide ? std::array<int, 2>{kFileLeft, kFileRight}
                                              : std::array<int, 2>{kConsoleLeft, kConsoleRight};
    for (int i : lists)
        if (mContents[i])
            mContents[i]->update();
}

void CLibTemplate2::repaintLists() {
    repaintSide(true);
    repaintSide(false);
}

void CLibTemplate2::repaintActiveSide() {
    // Without an active side there is nothing to choose between, and no list is repainted.
    if (mActive)
        repaintSide(mActive->isFileSide());
}

void CLibTemplate2::repaintFileSide() {
    repaintSide(true);
}

void CLibTemplate2::repaintConsoleSide() {
    repaintSide(false);
}

void CLibTemplate2::libAttrChanged(int libKind, int, int) {
    // Changes in other libraries are ignored. The remaining arguments are not used, so a change to
    // one scene repaints both sides in full.
    if (libKind == kLibScene)
        repaintLists();
}

void CLibTemplate2::libRecalled(int libKind, int, int) {
    // A recall repaints the console lists and leaves the file lists alone.
    if (libKind == kLibScene)
        repaintSide(false);
}

// ---- dragging ----

void CLibTemplate2::fileSideListViewDraggingL(int row) {
    // The four drag slots differ in the content and list they pair, which must belong together.
    // Where a list scrolls vertically, its partner follows through the bars coupled in
    // postInitialize.
    scrollWhileDragging(mContents[kFileLeft], cListFile, row);
}

void CLibTemplate2::fileSideListViewDraggingR(int row) {
    scrollWhileDragging(mContents[kFileRight], cListFile2, row);
}

void CLibTemplate2::internalSideListViewDraggingL(int row) {
    scrollWhileDragging(mContents[kConsoleLeft], cListInternal, row);
}

void CLibTemplate2::internalSideListViewDraggingR(int row) {
    scrollWhileDragging(mContents[kConsoleRight], cListInternal2, row);
}
