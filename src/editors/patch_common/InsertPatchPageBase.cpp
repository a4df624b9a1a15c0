/*
 * Builds an insert patch page from two CPatchEditor grids side by side, insert out on the left and
 * insert in on the right, and ties them together. The constructor makes only frames, captions and
 * empty sites; createPatchEditor fills the sites, and connectInsertOutGrid and finishInsertInGrid
 * then bind the grids, which needs the memory interface. The two vertical scroll bars follow each
 * other, so that a row stays level across both grids. The grids' aboutToChangeValue signals lead
 * to the confirm slots, which ask according to the preferences.
 */
#include "InsertPatchPageBase.h"

#include "CFrame.h"
#include "CGrid.h"
#include "CGridLayout.h"
#include "CPatchEditor.h"
#include "CSimpleNotifier.h"
#include "PatchCommonFunctions.h"
#include "PatchPageQuestions.h"
#include "PixmapUtilities.h"
#include "Utilities.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

constexpr int kInsertFormSpacing = 6;
constexpr int kInsertFormMargin = 11;
constexpr int kInsertFrameRounding = 2;
constexpr int kMinimumSiteWidth = 280;
constexpr int kMinimumSiteHeight = 400;
constexpr int kMinimumLeftFrameWidth = 420;

const char* const kInsertOutAddress = "FEkPatchInInput/kPatchIn";

// The insert sends: omni outputs 1-8 (stage box only, channels 24 on), slot outputs, rack inputs.
IMemAPI::TSymbolQuery insertSymbolsStageBox[4] = {{"kPatchOutOmniOutSrc/kOmniOut", -1, -1},
                                                  {"kPatchOutSlotOutSrc/kSlotOut1", -1, -1},
                                                  {"kPatchOutRackSrc/kRackIn1", -1, -1},
                                                  {nullptr, 0, 0}};
// Without a stage box there is no omni entry. The order must match the records in
// connectInsertOutGrid, and the empty last entry has to stay, as the translation is given no
// count.
IMemAPI::TSymbolQuery insertSymbols[3] = {
    {"kPatchOutSlotOutSrc/kSlotOut1", -1, -1}, {"kPatchOutRackSrc/kRackIn1", -1, -1}, {nullptr, 0, 0}};
constexpr quint16 kInsertOmniPorts = 8;
constexpr quint16 kFirstInsertOmniChannel = 24;
constexpr quint16 kSlots = 3;
constexpr quint16 kSlotOutputs = 16;
constexpr quint16 kRacks = 8;
constexpr quint16 kRackInputs = 2;

void translateOnce(IMemAPI& memAPI, IMemAPI::TSymbolQuery* query) {
    // Element -1 marks a table not yet translated. Testing the first entry is enough, because one
    // call takes the whole table. The tables are shared by all insert pages, so later pages find
    // them done.
    if (query[0].element == -1)
        memAPI.MAPI_translateSymbolicNames(query);
}

CFrame* insertFrame(QWidget* parent, const char* name) {
    auto* frame = new CFrame(parent, name);
    frame->setxRnd(kInsertFrameRounding);
    frame->setyRnd(kInsertFrameRounding);
    frame->setinsideColor(PatchPageBase::kGridLines);
    QPalette pal = frame->palette();
    pal.setBrush(QPalette::All, frame->foregroundRole(), QBrush(PatchPageBase::kGridLines));
    frame->setPalette(pal);
    frame->setAutoFillBackground(true);
    return frame;
}

QLabel* insertCaption(QWidget* parent, const char* name, const char* picture) {
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedSize(InsertPatchPageBase::kCaptionWidth, InsertPatchPageBase::kCaptionHeight);
    label->setWordWrap(false);
    QPalette pal = label->palette();
    // A brush tiles and does not scale, so the picture has to match the fixed caption size.
    pal.setBrush(QPalette::All, label->backgroundRole(),
                 QBrush(NS_Utilities::loadPixmap(QString::fromLatin1(picture))));
    label->setPalette(pal);
    label->setAutoFillBackground(true);
    return label;
}

QFrame* insertSite(QWidget* parent, const char* name, bool minimumSize) {
    auto* site = new QFrame(parent);
    site->setObjectName(QString::fromLatin1(name));
    site->setFrameShape(QFrame::NoFrame);
    site->setFrameShadow(QFrame::Plain);
    if (minimumSize)
        site->setMinimumSize(kMinimumSiteWidth, kMinimumSiteHeight);
    return site;
}

// Puts the page's stem in %1 and, for a stage box, _es in %2. With the stem abc the port-off
// format gives :/img/k9rx_abc_patch_port_off_es.png, or :/img/k9rx_abc_patch_port_off.png without
// a stage box.
QString insertPicture(const char* format, const char* stem, bool stageBox) {
    return QString::fromLatin1(format).arg(QString::fromLatin1(stem),
                                           stageBox ? QStringLiteral("_es") : QString());
}

} // namespace

InsertPatchPageBase::InsertPatchPageBase(CAddOnBase* addOn, QWidget* parent, const char* name,
                                         Qt::WidgetAttribute attribute, const PageLook& look,
                                         const FormSpec& form, const PageSpec& page)
    : PatchPageBase(addOn, parent, name, attribute, look), m_page(page) {
    vboxLayout = new QVBoxLayout(this);
    vboxLayout->setObjectName(QStringLiteral("vboxLayout"));
    vboxLayout->setSpacing(kInsertFormSpacing);
    vboxLayout->setContentsMargins(kInsertFormMargin, kInsertFormMargin, kInsertFormMargin,
                                   kInsertFormMargin);
    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    vboxLayout->addLayout(hboxLayout);

    struct Side {
        CFrame** frame;
        const char* frameName;
        QLabel** label;
        const char* labelName;
        const char* caption;
        QFrame** site;
        const char* siteName;
    };
    // The entries hold the addresses of the members to fill, so one loop builds both sides alike.
    // Their order is the order in hboxLayout, the left side first.
    const Side sides[] = {
        {&patch_l_frame, "patch_l_frame", &out_label, "out_label", ":/img/k9rx_inputinsert_txt_insertout.png",
         &patch_l_site, form.leftSiteName},
        {&patch_r_frame, "patch_r_frame", &in_label, "in_label", ":/img/k9rx_inputinsert_txt_insertin.png",
         &patch_r_site, form.rightSiteName},
    };
    for (const Side& side : sides) {
        *side.frame = insertFrame(this, side.frameName);
        auto* column = new QVBoxLayout(*side.frame);
        column->setContentsMargins(kInsertFormMargin, kInsertFormMargin, kInsertFormMargin,
                                   kInsertFormMargin);
        column->setSpacing(kInsertFormSpacing);
        *side.label = insertCaption(*side.frame, side.labelName, side.caption);
        column->addWidget(*side.label);
        *side.site = insertSite(*side.frame, side.siteName, form.minimumSizes);
        column->addWidget(*side.site);
        hboxLayout->addWidget(*side.frame);
    }
    if (form.minimumSizes)
        patch_l_frame->setMinimumWidth(kMinimumLeftFrameWidth);
    resize(form.width, form.height);
}

CGrid* InsertPatchPageBase::insertOutGrid() const {
    return m_outEditor ? m_outEditor->grid() : nullptr;
}

CGrid* InsertPatchPageBase::insertInGrid() const {
    return m_inEditor ? m_inEditor->grid() : nullptr;
}

void InsertPatchPageBase::createPatchEditor(int model, NS_Utilities::CGridLayout* rowHeader) {
    using NSPatchPages::OutGrid;
    const bool stageBox = model == NSPatchPages::kModelStageBox;
    // Both grids get the same rows and, below, the same row-line pattern. That gives them equal
    // heights, which the linked scrolling relies on.
    const auto rows = static_cast<quint16>(NSPatchPages::rowCount(m_page.grid, model));
    const auto columns = static_cast<quint16>(NSPatchPages::columnCount(m_page.grid, model));
    const QString stem = QString::fromLatin1(m_page.pictureStem);
    const QString ball = QString::fromLatin1(m_page.ball);
    const QString portOff = insertPicture(":/img/k9rx_%1_patch_port_off%2.png", m_page.pictureStem, stageBox);
    const QString portOn = insertPicture(":/img/k9rx_%1_patch_port_on%2.png", m_page.pictureStem, stageBox);

    // Connected before the editor is built, because the editor's constructor has the row header
    // create its group; a later connection would miss signals sent during that.
    if (rowHeader)
        connect(rowHeader, &NS_Utilities::CGridLayout::widgetCreated, this,
                &PatchPageBase::onRowHeaderCreate);
    // The pattern 2224 gives every fourth row line a 4 in place of a 2. The empty column pattern
    // leaves the column lines at the grid's own setting.
    m_outEditor = new CPatchEditor(
        patch_l_site, nullptr, QString::fromLatin1(kInsertOutAddress), rows, columns,
        QStringLiteral(":/img/k9rx_ptch_bak_%1_corner.png").arg(stem),
        insertPicture(":/img/k9rx_%1_patch_upperframe_out%2.png", m_page.pictureStem, stageBox),
        QStringLiteral(":/img/k9rx_ptch_bak_%1_row_headings.png").arg(stem), ball, portOff, portOn,
        QStringLiteral("2224"), QString(), rowHeader, nullptr, Qt::ScrollBarAsNeeded, Qt::ScrollBarAsNeeded);
    if (CGrid* grid = insertOutGrid()) {
        adoptGrid(m_outEditor);
        // The right grid's bar scrolls both.
        m_outEditor->scrollArea()->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(grid, &CGrid::aboutToChangeValue, this, &InsertPatchPageBase::confirmPatchInsertOutput);
        // Focus given to the page as a whole goes to the left grid.
        setFocusProxy(grid);
    }

    // Corner and row header are left empty on this side: the left grid's row headings serve both,
    // so the rows must stay level.
    m_inEditor = new CPatchEditor(
        patch_r_site, nullptr, QString::fromLatin1(m_page.insertInAddress), rows, columns, QString(),
        insertPicture(":/img/k9rx_%1_patch_upperframe_in%2.png", m_page.pictureStem, stageBox), QString(),
        ball, portOff, portOn, QStringLiteral("2224"), QString(), nullptr, nullptr, Qt::ScrollBarAsNeeded,
        Qt::ScrollBarAsNeeded);
    // The left bar is hidden by its policy yet still moves and signals, for instance when a
    // focused name editor is scrolled into view, so the link has to run both ways.
    gangScrollViews(m_outEditor->scrollArea(), m_inEditor->scrollArea());
    if (CGrid* grid = insertInGrid()) {
        adoptGrid(m_inEditor);
        connect(grid, &CGrid::aboutToChangeValue, this, &InsertPatchPageBase::confirmPatchInsertInput);
    }
    NS_Utilities::changeFontPointSize(patch_l_site);
    NS_Utilities::changeFontPointSize(patch_r_site);
}

void InsertPatchPageBase::connectInsertOutGrid() {
    if (!m_memAPI)
        return;
    const auto offset = static_cast<qint16>(NSPatchPages::valueOffset(m_page.grid));
    if (m_model == NSPatchPages::kModelStageBox) {
        translateOnce(*m_memAPI, insertSymbolsStageBox);
        // One record per symbol, in the table's order, starting with the number of units and the
        // ports in each: 8 omni outputs, 3 slots of 16 making 48, and 8 racks of 2 making 16,
        // together 72. Only the omni record has a first channel other than 0.
        NSPatchCommon::TSymbolInfoEx records[] = {{kInsertOmniPorts, 1, offset, 0, kFirstInsertOmniChannel},
                                                  {kSlots, kSlotOutputs, offset, 0, 0},
                                                  {kRacks, kRackInputs, offset, 0, 0}};
        NSPatchCommon::connectMultiAddressGrid(insertOutGrid(), insertSymbolsStageBox, records, 3);
        return;
    }
    translateOnce(*m_memAPI, insertSymbols);
    // Without the omni outputs, 48 and 16 make 64 ports. The count passed below leaves out the
    // empty last symbol.
    NSPatchCommon::TSymbolInfo records[] = {{kSlots, kSlotOutputs, offset, 0},
                                            {kRacks, kRackInputs, offset, 0}};
    NSPatchCommon::connectMultiAddressGrid(insertOutGrid(), insertSymbols, records, 2);
}

void InsertPatchPageBase::finishInsertInGrid(const QStringList& rowAddresses) {
    CGrid* grid = insertInGrid();
    if (!grid || !m_memAPI)
        return;
    // SLOT is matched as text at run time, so renaming updateInsertInGrid or changing its
    // parameter breaks these notifiers without a compile error.
    for (int row = 0; row < rowAddresses.size(); ++row)
        CSimpleNotifier::Create(*m_memAPI, this, rowAddresses.at(row), row, SLOT(updateInsertInGrid(int)));
    // The range includes both ends: with 8 fields to skip it runs from 0 to 7.
    grid->removeFieldRange(0, NSPatchPages::insertInSkippedFields(m_model) - 1);
}

void InsertPatchPageBase::gangScrollViews(QScrollArea* left, QScrollArea* right) {
    m_leftArea = left;
    m_rightArea = right;
    if (!left || !right)
        return;
    connect(left->verticalScrollBar(), &QScrollBar::valueChanged, this, &InsertPatchPageBase::scroll_y);
    connect(right->verticalScrollBar(), &QScrollBar::valueChanged, this, &InsertPatchPageBase::scroll_y);
}

void InsertPatchPageBase::scroll_y(int y) {
    if (!m_leftArea || !m_rightArea)
        return;
    QScrollBar* left = m_leftArea->verticalScrollBar();
    QScrollBar* right = m_rightArea->verticalScrollBar();
    // sender() tells which bar moved, and the other one is to follow. A direct call has no sender
    // and changes nothing.
    QScrollBar* other = sender() == left ? right : sender() == right ? left : nullptr;
    // The comparison ends the echo: the right bar at 120 sets the left to 120, whose signal comes
    // back here and finds the right one at 120 already.
    if (other && other->value() != y)
        other->setValue(y);
}

// All row addresses share this slot, and the whole grid is repainted whichever of them changed.
void InsertPatchPageBase::updateInsertInGrid(int) {
    if (CGrid* grid = insertInGrid())
        grid->update();
}

void InsertPatchPageBase::confirmPatchInsertOutput(CGrid* grid, int row, int column, int value) {
    NSPatchCommon::PatchConfirmPrefs prefs;
    // Preferences that cannot be read, or with none switched on, end the slot before a question is
    // made. *m_memAPI is used only once readPrefs has succeeded, so keep this order.
    if (!grid || !readPrefs(&prefs) || !prefs.any())
        return;
    settleChange(grid, NSPatchPages::outGridQuestion(*m_memAPI, prefs, m_page.grid, row, column, value),
                 column);
}

void InsertPatchPageBase::confirmPatchInsertInput(CGrid* grid, int row, int, int value) {
    NSPatchCommon::PatchConfirmPrefs prefs;
    if (!grid || !readPrefs(&prefs) || !prefs.any())
        return;
    // The signal carries only the new value, so the one to be replaced is read from the grid.
    // settleChange gets the row here, where the insert-out side passes the column.
    const int current = grid->getValue(row, true);
    settleChange(grid, NSPatchPages::insertInQuestion(*m_memAPI, prefs, m_page.busRows, row, current, value),
                 row);
}
