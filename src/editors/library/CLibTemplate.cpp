/*
 * Runs one library page for a given kind: a file list and a console list side by side, with
 * buttons that act on whichever list was used last. Setup goes in three steps: the constructor
 * builds the form, goSetupWindow fixes the kind and fills the lists, and postInitialize then
 * connects scroll bars and console parameters. Clicks and drops choose the active list, and
 * slotSelectionChanged derives the button states from its selection, the selected channel and the
 * kind's predicates. On rack and dynamics pages mTarget holds the store and recall target and is
 * kept in step with the buttons.
 */
#include "CLibTemplate.h"

#include "CFrame.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "CPixmapSwitcher.h"
#include "CSimpleNotifier.h"
#include "CValueRangeProxy.h"
#include "IMemAPI.h"
#include "LibButtonEnablePreds.h"
#include "LibraryCellFactories.h"
#include "LibraryFunctions.h"
#include "LibraryOperationHelpers.h"
#include "ListViewHeader.h"
#include "MemIds.h"
#include "TLibData.h"

#include <QCloseEvent>
#include <QScrollBar>
#include <QStackedWidget>

using namespace NSLibrary;

namespace {

constexpr int kRowHeight = 19;
constexpr int kHeaderHeight = 18;
// Selected channel numbers below this count as inputs and the rest as outputs: 55 is an input, 56
// an output.
constexpr int kFirstOutput = 56;
const QColor kFrameForeground(102, 102, 102);
using Columns = std::vector<std::pair<QString, int>>;

// Each column is a header text with its width. The same vector feeds the list and its header,
// which keeps the two aligned.
struct KindColumns {
    Columns file;
    Columns console;
};

// The columns of both lists; the console side adds the read-only mark "R" as its third column.
KindColumns columnsOf(int kind) {
    const std::pair<QString, int> number{QStringLiteral("No."), 35};
    const std::pair<QString, int> title{QStringLiteral("TITLE"), 120};
    Columns own;
    switch (kind) {
    case kLibInputChannel:
        own = {{QStringLiteral(":/img/k9rx_scen_bak_48v.png"), 19}};
        break;
    case kLibOutputChannel:
    case kLibGEQ:
        own = {{QStringLiteral("TYPE"), 144}};
        break;
    case kLibDynamics:
        own = {{QStringLiteral("TYPE"), 105}, {QString(), 19}, {QString(), 19}};
        break;
    default:
        break;
    }
    KindColumns c;
    c.file = {number, title};
    c.console = {number, title, {QStringLiteral("R"), 19}};
    // The kind's own columns come last on both sides. Dynamics has three of them, which makes five
    // columns in the file list and six in the console list.
    c.file.insert(c.file.end(), own.begin(), own.end());
    c.console.insert(c.console.end(), own.begin(), own.end());
    return c;
}

// An unknown kind gives nullptr, on which goSetupWindow gives up before it touches the lists.
std::unique_ptr<ListView::ICellFactory> factoryOf(IMemAPI& memAPI, int kind, bool fileSide) {
    switch (kind) {
    case kLibInputChannel:
        return std::make_unique<CellFactory_inputCh>(memAPI, fileSide);
    case kLibOutputChannel:
        return std::make_unique<CellFactory_outputCh>(memAPI, fileSide);
    case kLibInputEQ:
        return std::make_unique<CellFactory_inputEQ>(memAPI, fileSide);
    case kLibOutputEQ:
        return std::make_unique<CellFactory_outputEQ>(memAPI, fileSide);
    case kLibDynamics:
        return std::make_unique<CellFactory_dynamics>(memAPI, fileSide);
    case kLibGEQ:
        return std::make_unique<CellFactory_GEQ>(memAPI, fileSide);
    case kLibEffect:
        return std::make_unique<CellFactory_effect>(memAPI, fileSide);
    default:
        return nullptr;
    }
}

void foreground(QWidget* widget) {
    QPalette pal = widget->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, kFrameForeground);
    pal.setColor(QPalette::All, QPalette::Window, kFrameForeground);
    widget->setPalette(pal);
}

// These two kinds choose their target with the rack buttons; dynamics uses its own pair and the
// other kinds have no target selector.
bool rackPage(int kind) {
    return kind == kLibGEQ || kind == kLibEffect;
}

} // namespace

namespace {

// A refused store or recall is a notice in the operations' own box.
const CLibPageBase::Style kLibraryStyle{QMessageBox::Information, kOperationTitle, false, false, true};

} // namespace

CLibTemplate::CLibTemplate(QWidget* parent, const char* name, Qt::WidgetAttribute attribute)
    : CLibPageBase(parent, kLibraryStyle) {
    setupUi(this);
    // Set after setupUi, so the caller's name replaces one given by the form.
    if (name)
        setObjectName(QString::fromLatin1(name));
    setAttribute(attribute);
    init();
}

CLibTemplate::~CLibTemplate() = default;

// Does the part of the setup that depends on neither kind nor memory interface, so it can run from
// the constructor.
void CLibTemplate::init() {
    for (ListViewHeader* header : {cListFileHeader, cListInternalHeader}) {
        header->setFixedHeight(kHeaderHeight);
        header->setFont(QFont(QStringLiteral("Dewarden Big Font"), 10));
    }
    for (QWidget* frame : {static_cast<QWidget*>(frame_FileSection), static_cast<QWidget*>(frame13),
                           static_cast<QWidget*>(frame3), static_cast<QWidget*>(frame14)})
        foreground(frame);
    QPalette pal = lblDisplay->palette();
    pal.setColor(QPalette::All, QPalette::WindowText, Qt::white);
    pal.setColor(QPalette::All, QPalette::Window, Qt::black);
    lblDisplay->setPalette(pal);
    // Without this the label would not paint the black Window colour set above.
    lblDisplay->setAutoFillBackground(true);
    lblDisplay->setText(QStringLiteral("NO FILE"));

    connect(onoffFileOpen, &QPushButton::clicked, this, &CLibTemplate::FileOpenEvent);
    connect(onoffFileClose, &QPushButton::clicked, this, &CLibTemplate::FileCloseEvent);
    connect(onoffFileSave, &QPushButton::clicked, this, &CLibTemplate::FileSaveEvent);
    connect(onoffFileSaveAs, &QPushButton::clicked, this, &CLibTemplate::FileSaveAsEvent);
    connect(onoffStore, &QPushButton::clicked, this, &CLibTemplate::MainStoreEvent);
    connect(onoffRecall, &QPushButton::clicked, this, &CLibTemplate::MainRecallEvent);
    connect(onoffClear, &QPushButton::clicked, this, &CLibTemplate::MainClearEvent);
    connect(onoffUndo, &QPushButton::clicked, this, &CLibTemplate::MainUndoEvent);
    // A change between the two dynamics buttons goes through updateWidgets, which also repaints
    // the lists; a rack button below only needs the selection evaluated again.
    connect(onoffDynamics1, &QPushButton::toggled, this, &CLibTemplate::updateWidgets);
    connect(onoffDynamics2, &QPushButton::toggled, this, &CLibTemplate::updateWidgets);
    for (COnOffButton* rack : onoffRackNo)
        connect(rack, &QPushButton::toggled, this, &CLibTemplate::slotSelectionChanged);
    // Stays hidden until postInitialize knows whether the kind has targets to choose from.
    widgetStackTargetSelector->hide();
}

// Takes ownership of the three objects and deletes the previous ones. A null store or recall
// predicate sets no extra condition, while a null conflict predicate keeps the indicator hidden.
void CLibTemplate::setPredicates(ButtonEnablePred* recall, ButtonEnablePred* store,
                                 ButtonEnablePred* conflict) {
    mRecallPred.reset(recall);
    mStorePred.reset(store);
    mConflictPred.reset(conflict);
}

// The first column's width serves as the base cell size, then every column gets its own. List and
// header receive the same margins and spacing so that their columns line up.
void CLibTemplate::setupList(ListView* list, ListViewHeader* header, const Columns& columns, int rows,
                             const ListView::ICellFactory& factory) {
    const QMargins margins(0, 0, 1, 0);
    list->setup(Utility::MatrixSize{rows, int(columns.size())}, margins,
                QSize(columns.front().second, kRowHeight), 1, 1, factory);
    std::vector<ListViewHeader::Item> items;
    for (size_t c = 0; c < columns.size(); ++c) {
        list->setColWidth(int(c), columns[c].second);
        items.push_back(ListViewHeader::Item{columns[c].first, columns[c].second});
    }
    header->setup(items, margins, QSize(columns.front().second, kHeaderHeight), 1, 1);
    connect(list, &ListView::selectionChanged, this, &CLibTemplate::slotSelectionChanged);
}

// Must run before postInitialize, which branches on the kind stored here. It returns early, with
// mSetUp not set, when there is no memory interface, the bounds cannot be read or the kind has no
// cell factory.
void CLibTemplate::goSetupWindow(IMemAPI* memAPI, int kind, bool fixedWidth) {
    mMemAPI = memAPI;
    mKind = kind;
    if (!memAPI)
        return;
    IMemAPI::TLibData fileBounds;
    IMemAPI::TLibData consoleBounds;
    // Entry 0 is asked for only to get the bounds of each side, which size the lists further down;
    // a result other than 0 counts as failure.
    if (memAPI->MAPI_getLibInfo(kind, 0, nullptr, &fileBounds, true, 0) != 0 ||
        memAPI->MAPI_getLibInfo(kind, 0, nullptr, &consoleBounds, false, 0) != 0)
        return;
    std::unique_ptr<ListView::ICellFactory> fileFactory = factoryOf(*memAPI, kind, true);
    std::unique_ptr<ListView::ICellFactory> consoleFactory = factoryOf(*memAPI, kind, false);
    if (!fileFactory || !consoleFactory)
        return;
    if (fixedWidth)
        for (ListView* list : {cListFile, cListInternal})
            list->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    mFile.setListView(cListFile);
    mFile.setMemApi(memAPI);
    mFile.setFileNameDisp(lblDisplay);
    mFile.getValues(kind);
    memAPI->MAPI_signalSlot(SIGNAL(libAttrChanged(int, int, int)), this, SLOT(libAttrChanged(int, int, int)),
                            true);

    // Only conditions that need a predicate object are chosen here; the input or output channel
    // test for the two channel libraries is made in slotSelectionChanged. The output channel
    // predicate drives the conflict indicator and does not block a button.
    switch (kind) {
    case kLibOutputChannel:
        setPredicates(nullptr, nullptr, new ConflictIndicatorVisibilityPred(this));
        break;
    case kLibDynamics:
        setPredicates(new RecallButtonEnablePred_DynamicsLibrary(this), nullptr, nullptr);
        break;
    case kLibGEQ:
        setPredicates(new RecallButtonEnablePred_GEQLibrary(this),
                      new StoreButtonEnablePred_GEQEffectLibrary(this), nullptr);
        break;
    case kLibEffect:
        setPredicates(new RecallButtonEnablePred_EffectLibrary(this),
                      new StoreButtonEnablePred_GEQEffectLibrary(this), nullptr);
        break;
    default:
        setPredicates(nullptr, nullptr, nullptr);
        break;
    }
    const KindColumns columns = columnsOf(kind);
    // The file list has no rows for the read-only entries, while the console list covers
    // firstEntry to lastEntry inclusive. With firstEntry 0, lastReadOnly 1 and lastEntry 199, that
    // is 198 rows here and 200 there.
    setupList(cListFile, cListFileHeader, columns.file, fileBounds.lastEntry - fileBounds.lastReadOnly,
              *fileFactory);
    setupList(cListInternal, cListInternalHeader, columns.console,
              consoleBounds.lastEntry - consoleBounds.firstEntry + 1, *consoleFactory);
    // The cast gives null if a list holds another type of content, which is why each use below is
    // guarded.
    mFileContent = qobject_cast<LibraryListViewContent*>(cListFile->content());
    mInternalContent = qobject_cast<LibraryListViewContent*>(cListInternal->content());
    // A drop highlights the entries it wrote in the list it landed on: the buttons act on those
    // from then on, as after a click there.
    for (LibraryListViewContent* content : {mFileContent.data(), mInternalContent.data()})
        if (content)
            connect(content, &LibraryListViewContent::endDragging, this, [this, content] {
                if (!content->selectedRows().empty())
                    makeActive(content, content == mFileContent ? mInternalContent : mFileContent);
            });
    if (mFileContent) {
        connect(mFileContent, &ListViewContent::clicked, this, &CLibTemplate::fileSideListViewClicked);
        connect(mFileContent, &LibraryListViewContent::dragging, this,
                &CLibTemplate::fileSideListViewDragging);
    }
    if (mInternalContent) {
        connect(mInternalContent, &ListViewContent::clicked, this,
                &CLibTemplate::internalSideListViewClicked);
        connect(mInternalContent, &LibraryListViewContent::dragging, this,
                &CLibTemplate::internalSideListViewDragging);
    }
    mSetUp = true;
    // No list is active yet, and slotSelectionChanged leaves the buttons alone until one is, so
    // they have to start disabled here.
    disableAllButtons();
    conflictIndicator->hide();
}

// Takes effect once, since a second pass would double the connections and notifiers. Without a
// memory interface it returns before setting the flag, so a later call can still do the work.
void CLibTemplate::postInitialize() {
    IMemAPI* memAPI = api();
    if (!memAPI || mPostInitialized)
        return;
    mPostInitialized = true;
    // Outer and inner bar drive each other. This does not loop, because a scroll bar emits
    // valueChanged only when its value really changes.
    connect(sbFileListView, &QScrollBar::valueChanged, cListFile->verticalScrollBar(), &QScrollBar::setValue);
    connect(cListFile->verticalScrollBar(), &QScrollBar::valueChanged, sbFileListView, &QScrollBar::setValue);
    connect(sbInternalDataListView, &QScrollBar::valueChanged, cListInternal->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(cListInternal->verticalScrollBar(), &QScrollBar::valueChanged, sbInternalDataListView,
            &QScrollBar::setValue);
    // The outer bars follow their lists' ranges whenever the layout changes them.
    for (ListView* list : {cListFile, cListInternal})
        connect(list->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { syncScrollBars(); });

    // Shared by the rack and dynamics branches. For the other kinds mTarget stays null, and
    // storeRecallTargetNo then answers 0.
    auto makeTarget = [this, memAPI] {
        auto* selector = new CValueRangeProxy(this, QStringLiteral("targetSelector"));
        // -1 lights no button; a console effect selection may name up to target 11.
        selector->setRange(-1, 16);
        CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kBackupKeySelect/kKeySelectEff"), -1,
                                SLOT(rackNoChanged(int)), selector);
        selector->disableActiveMode();
        mTarget = selector;
    };
    if (rackPage(mKind)) {
        widgetStackTargetSelector->setCurrentWidget(targetSelector_geqEffect);
        makeTarget();
        for (COnOffButton* rack : onoffRackNo) {
            // All rack buttons share mTarget, and its valueChanged reaches each of them, so a
            // single number decides which one is lit.
            rack->setSelectionObject(mTarget);
            connect(mTarget, &CSimpleNotifier::valueChanged, rack, &COnOffButton::setNonBoolValue);
        }
        // One notifier per rack watches what is mounted there. The index is written as two
        // hexadecimal digits with a leading zero, so 3 becomes "03" and 10 would become "0a".
        for (int i = 0; i < kRackButtons; ++i)
            CSimpleNotifier::Create(
                *memAPI, this, QStringLiteral("%1kRackMount/kRackMountType").arg(i, 2, 16, QLatin1Char('0')),
                -1, SLOT(updateWidgets()));
        // Each rack page also follows the console's own selection, so a GEQ or effect selected
        // there moves the target here.
        if (mKind == kLibGEQ)
            CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kBackupKeySelect/kKeySelectGEQ"), -1,
                                    SLOT(geqChanged(int)));
        else
            CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kBackupKeySelect/kKeySelectEff"), -1,
                                    SLOT(effectChanged(int)));
    } else if (mKind == kLibOutputChannel) {
        // The selected channel decides whether an output entry fits and feeds the evaluation, so a
        // change of channel has to renew the buttons.
        CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kBackupKeySelect/kKeySelectSelCh"), -1,
                                SLOT(updateWidgets()));
    } else if (mKind == kLibDynamics) {
        widgetStackTargetSelector->setCurrentWidget(targetSelector_dynamics);
        makeTarget();
        for (COnOffButton* button : {onoffDynamics1, onoffDynamics2}) {
            button->setSelectionObject(mTarget);
            connect(mTarget, &CSimpleNotifier::valueChanged, button, &COnOffButton::setNonBoolValue);
        }
        // Starts on the first dynamics button, which is available for inputs and outputs alike.
        mTarget->setValue(0);
        CSimpleNotifier::Create(*memAPI, this, QStringLiteral("00kBackupKeySelect/kKeySelectSelCh"), -1,
                                SLOT(updateWidgets()));
    }
    memAPI->MAPI_assignServer(this, 0);
    widgetStackTargetSelector->setVisible(mKind == kLibDynamics || rackPage(mKind));
    updateWidgets();
}

// ---- targets ----

bool CLibTemplate::isSelectedStoreRecallTargetNo() const {
    // A rack button counts only when it is both checked and enabled: it can stay checked after its
    // mount type changed and updateWidgets disabled it. For dynamics it is enough that one of the
    // two buttons is enabled.
    if (rackPage(mKind)) {
        for (COnOffButton* rack : onoffRackNo)
            if (rack->isEnabled() && rack->isChecked())
                return true;
        return false;
    }
    if (mKind == kLibDynamics)
        return onoffDynamics1->isEnabled() || onoffDynamics2->isEnabled();
    return false;
}

// On a rack page -1 means that no rack is chosen.
int CLibTemplate::storeRecallTargetNo() const {
    return mTarget ? mTarget->getValue() : 0;
}

COnOffButton* CLibTemplate::rackNoButton(int index) const {
    return index >= 0 && index < kRackButtons ? onoffRackNo[index] : nullptr;
}

// Reads the first button only, so 1 is also the answer when neither button is checked.
int CLibTemplate::dynamicsId() const {
    return onoffDynamics1->isChecked() ? 0 : 1;
}

// Ignores ids other than 0 and 1. Once mTarget exists the change goes through it, so both buttons
// follow; before postInitialize the button is checked directly.
void CLibTemplate::setDynamicsId(int id) {
    if (id != 0 && id != 1)
        return;
    if (mTarget && mKind == kLibDynamics) {
        // DYN2 exists only for input channels.
        if (id == 1 && !onoffDynamics2->isEnabled())
            return;
        mTarget->setValue(id);
    } else {
        (id == 1 ? onoffDynamics2 : onoffDynamics1)->setChecked(true);
    }
}

// Gives -1 without a memory interface, which lies below kFirstOutput and is therefore treated as
// an input by updateWidgets.
int CLibTemplate::selectedChannel() const {
    IMemAPI* memAPI = api();
    return memAPI ? memAPI->MAPI_getIndParam(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh,
                                             0, false, nullptr)
                  : -1;
}

// An index out of range or a missing memory interface gives 0, which matches none of the mount
// types 1, 2 and 3 tested in this code, so such a rack is never offered.
int CLibTemplate::rackMountType(int index) const {
    IMemAPI* memAPI = api();
    if (!memAPI || index < 0 || index >= kRackButtons)
        return 0;
    return memAPI->MAPI_getIndParam(elem::kRackMount, param::kRackMount::kRackMountType,
                                    static_cast<short>(index), false, nullptr);
}

void CLibTemplate::writeKeySelect(int param, int value) {
    if (IMemAPI* memAPI = api())
        memAPI->MAPI_setIndParam(elem::kBackupKeySelect, static_cast<short>(param), 0, value,
                                 memAPI->MAPI_dirtyAllFlags(nullptr), IMemAPI::ePostToConsole);
}

// Carries a rack choice over to the console's effect or GEQ selection. It is the counterpart of
// effectChanged and geqChanged, and the index arithmetic of the three must stay in agreement.
void CLibTemplate::rackNoChanged(int index) {
    IMemAPI* memAPI = api();
    if (!memAPI || index < 0 || index >= kRackButtons)
        return;
    const int mount = rackMountType(index);
    if (mKind == kLibEffect) {
        // Effect units start at rack index 4, so index 6 selects unit 2; a lower index writes
        // nothing.
        if (mount == 3 && index >= 4)
            writeKeySelect(param::kBackupKeySelect::kKeySelectEff, index - 4);
    } else if (mKind == kLibGEQ) {
        if (mount == 1) {
            // GEQ numbers run two to a rack and start at 1: rack index 3 owns 7 and 8, and its
            // first is selected.
            writeKeySelect(param::kBackupKeySelect::kKeySelectGEQ, 2 * index + 1);
        } else if (mount == 2) {
            const int current = memAPI->MAPI_getIndParam(
                elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectGEQ, 0, false, nullptr);
            // With mount type 2 both numbers of the rack are valid, so a selection already inside
            // it is kept. For rack index 3, current values 7 and 8 both give 4, which equals index
            // + 1; without the test, 8 would jump back to 7.
            if ((current + 1) / 2 != index + 1)
                writeKeySelect(param::kBackupKeySelect::kKeySelectGEQ, 2 * index + 1);
        }
    }
}

// Units 0 to 7 map to targets 4 to 11, the reverse of the subtraction in rackNoChanged. Other
// values leave the target as it is.
void CLibTemplate::effectChanged(int unit) {
    if (mTarget && unit >= 0 && unit <= 7)
        mTarget->setValue(unit + 4);
}

void CLibTemplate::geqChanged(int geq) {
    // GEQ 0 means no selection and lights no rack. Otherwise two numbers share a rack: 7 and 8
    // both give index 3.
    if (mTarget)
        mTarget->setValue(geq == 0 ? -1 : (geq - 1) / 2);
}

// Brings the target buttons in line with the selected channel or the mounted racks, then evaluates
// the selection. The order matters, because the predicates may depend on which target buttons are
// enabled.
void CLibTemplate::updateWidgets() {
    switch (mKind) {
    case kLibOutputChannel:
        slotSelectionChanged();
        break;
    case kLibDynamics: {
        const bool input = selectedChannel() < kFirstOutput;
        // The second dynamics target is left before its button is disabled, so an output channel
        // never keeps it as target. If the resulting toggle calls this method again, the value is
        // already 0 and the branch is passed over.
        if (mTarget && mTarget->getValue() == 1 && !input)
            mTarget->setValue(0);
        onoffDynamics2->setEnabled(input);
        repaintLists();
        slotSelectionChanged();
        break;
    }
    case kLibGEQ:
    case kLibEffect:
        for (int i = 0; i < kRackButtons; ++i) {
            const int mount = rackMountType(i);
            // The GEQ page accepts mount types 1 and 2, the effect page only 3. Disabling does not
            // uncheck a button, so code that looks for the chosen rack must test both states.
            onoffRackNo[i]->setEnabled(mKind == kLibGEQ ? (mount == 1 || mount == 2) : mount == 3);
        }
        slotSelectionChanged();
        break;
    default:
        break;
    }
}

// ---- evaluation ----

void CLibTemplate::disableAllButtons() {
    for (COnOffButton* b : {onoffStore, onoffRecall, onoffClear, onoffUndo})
        b->setEnabled(false);
}

void CLibTemplate::slotSelectionChanged() {
    // Every operation ends here: the file label follows what the file side now holds.
    mFile.setFileName();
    // The file label has been renewed by now, so it changes even while no list is active.
    if (!mActive || !api())
        return;
    const Selection s = evaluateSelection();
    bool channelFits = true;
    if (mKind == kLibInputChannel)
        channelFits = selectedChannel() < kFirstOutput;
    else if (mKind == kLibOutputChannel)
        channelFits = selectedChannel() >= kFirstOutput;
    // The channel test comes first, and a predicate is consulted only if it passes. Input channel
    // entries need a channel below 56 and output channel entries one from 56 up; for other kinds
    // channelFits stays true.
    applyButtonStates(s, channelFits && (!mStorePred || (*mStorePred)(s.entries, s.first)),
                      channelFits && (!mRecallPred || (*mRecallPred)(s.entries, s.first)), onoffStore,
                      onoffRecall, onoffClear, onoffUndo);
    conflictIndicator->setVisible(mConflictPred && (*mConflictPred)(s.entries, s.first));
}

// Only the active list draws its selection, which shows the user what the buttons will act on.
// mActive has to be set before slotSelectionChanged, which reads the selection from it.
void CLibTemplate::makeActive(LibraryListViewContent* active, LibraryListViewContent* other) {
    mActive = active;
    if (active)
        active->setSelectionDrawingEnabled(true);
    if (other)
        other->setSelectionDrawingEnabled(false);
    slotSelectionChanged();
}

void CLibTemplate::fileSideListViewClicked() {
    makeActive(mFileContent, mInternalContent);
}

void CLibTemplate::internalSideListViewClicked() {
    makeActive(mInternalContent, mFileContent);
}

// update() only schedules painting, so repeated calls within one operation end up in a single
// paint.
void CLibTemplate::repaintLists() {
    for (LibraryListViewContent* content : {mFileContent.data(), mInternalContent.data()})
        if (content)
            content->update();
}

void CLibTemplate::repaintActiveSide() {
    if (mActive)
        mActive->update();
}

void CLibTemplate::repaintFileSide() {
    if (mFileContent)
        mFileContent->update();
}

void CLibTemplate::repaintConsoleSide() {
    if (mInternalContent)
        mInternalContent->update();
}

// Receives changes of every library kind from the memory and reacts to its own alone. It repaints
// whole lists, so the entry numbers in the other two arguments are not needed.
void CLibTemplate::libAttrChanged(int libKind, int, int) {
    if (libKind == mKind)
        repaintLists();
}

// ---- sizes ----

void CLibTemplate::syncScrollBars() {
    const std::pair<QScrollBar*, ListView*> pairs[] = {{sbFileListView, cListFile},
                                                       {sbInternalDataListView, cListInternal}};
    // Copies range and steps from each list's own bar to the visible outer one; with stale values
    // the outer bar could not reach the last rows after a resize.
    for (const auto& pair : pairs)
        mirrorScrollBar(pair.first, pair.second->verticalScrollBar());
}

void CLibTemplate::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Done after the base class has handled the event, and again in showEvent, since the list
    // sizes may settle only when the page is shown.
    syncScrollBars();
}

void CLibTemplate::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    syncScrollBars();
}

void CLibTemplate::closeEvent(QCloseEvent* event) {
    event->accept();
}

// The row comes from the content's dragging signal; scrolling during the drag lets the user reach
// entries outside the visible part.
void CLibTemplate::fileSideListViewDragging(int row) {
    scrollWhileDragging(mFileContent, cListFile, row);
}

void CLibTemplate::internalSideListViewDragging(int row) {
    scrollWhileDragging(mInternalContent, cListInternal, row);
}
