/*
 * Holds what library pages share: reading the selection of the active list, deriving button states
 * from it, and helping lists scroll. evaluateSelection turns the selected numbers into counts of
 * valid, protected and read-only entries, and applyButtonStates combines these counts with the
 * page's own store and recall conditions. Undo does not depend on the selection; it is found by
 * searching the entries of both sides.
 */
#include "CLibPageBase.h"

#include "COnOffButton.h"
#include "ILibAccessor.h"
#include "IMemAPI.h"
#include "LibraryFunctions.h"
#include "LibraryOperationHelpers.h"
#include "ListView.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "TLibData.h"

#include <QCoreApplication>
#include <QCursor>
#include <QProgressDialog>
#include <QScrollBar>

using namespace NSLibrary;

CLibPageBase::CLibPageBase(QWidget* parent, const Style& style) : QWidget(parent), mStyle(style) {}

CLibPageBase::~CLibPageBase() = default;

// The interface from memapi() takes precedence, and the stored one serves only while that is null.
IMemAPI* CLibPageBase::api() const {
    IMemAPI* held = memapi();
    return held ? held : mMemAPI;
}

// ---- selection and buttons ----

void CLibPageBase::selectedEntries(std::set<int>& numbers, bool& fileSide) const {
    numbers.clear();
    fileSide = false;
    if (!mActive)
        return;
    mActive->selectedLibIndices(numbers);
    fileSide = mActive->isFileSide();
}

// Without a memory interface only the side is filled in and the counts stay at their defaults.
// Otherwise first is the lowest selected number, as the set is sorted, or -1 when nothing is
// selected.
CLibPageBase::Selection CLibPageBase::evaluateSelection() const {
    Selection s;
    IMemAPI* memAPI = api();
    std::set<int> numbers;
    selectedEntries(numbers, s.fileSide);
    if (!memAPI)
        return s;
    s.first = numbers.empty() ? -1 : *numbers.begin();
    for (int number : numbers) {
        QObject* info = getLibInfo(*memAPI, mKind, number, s.fileSide);
        ILibAccessor* accessor = getLibAccessor(info);
        // An entry without an accessor is left out of every count, so selected can be smaller than
        // the number of marked rows.
        if (!accessor)
            continue;
        s.entries.push_back(info);
        ++s.selected;
        const auto entry = static_cast<std::uint16_t>(number);
        bool flag = false;
        if (accessor->HasValidData(entry, &flag) == 0 && flag)
            ++s.valid;
        // Cleared before each query, so that an answer from the previous one cannot be counted
        // again.
        flag = false;
        if (accessor->GetProtect(entry, &flag) == 0 && flag)
            ++s.protectedCount;
        flag = false;
        if (accessor->IsReadOnly(entry, &flag) == 0 && flag)
            ++s.readOnly;
    }
    return s;
}

void CLibPageBase::applyButtonStates(const Selection& s, bool storeFits, bool recallFits,
                                     COnOffButton* storeButton, COnOffButton* recallButton,
                                     COnOffButton* clearButton, COnOffButton* undoButton) {
    // Read-only and protected entries are neither overwritten nor cleared.
    const bool writable = s.readOnly == 0 && s.protectedCount == 0;
    // One protected or read-only entry blocks the whole selection: with three entries selected and
    // one protected, both store and clear are disabled.
    storeButton->setEnabled(s.selected > 0 && writable && storeFits);
    storeButton->setChecked(false);
    // Only a console entry is recalled, and only one at a time.
    recallButton->setEnabled(s.valid == 1 && !s.fileSide && recallFits);
    recallButton->setChecked(true);
    clearButton->setEnabled(s.valid > 0 && writable);
    clearButton->setChecked(false);
    undoButton->setEnabled(isUndoAvailable());
    undoButton->setChecked(false);
}

bool CLibPageBase::isUndoAvailable() const {
    IMemAPI* memAPI = api();
    if (!memAPI)
        return false;
    for (bool fileSide : {true, false}) {
        IMemAPI::TLibData bounds;
        if (memAPI->MAPI_getLibInfo(mKind, 0, nullptr, &bounds, fileSide, 0) != 0)
            continue;
        // Read-only entries are skipped: with lastReadOnly 3 and lastEntry 99, entries 4 to 99 are
        // searched. The first one with an undo ends the search on both sides.
        for (int entry = bounds.lastReadOnly + 1; entry <= bounds.lastEntry; ++entry)
            if (QObject* info = getLibInfo(*memAPI, mKind, entry, fileSide))
                if (info->property("lib_has_undo").toBool())
                    return true;
    }
    return false;
}

// ---- lists ----

void CLibPageBase::scrollWhileDragging(LibraryListViewContent* content, ListView* view, int row) {
    if (!content || !view || row < 0 || row >= content->matrixSize().rows)
        return;
    // The horizontal position stays where the pointer is: a list that scrolls sideways keeps it.
    const int x = content->mapFromGlobal(QCursor::pos()).x();
    const int y = content->rowPos(row);
    const int half = content->rowHeight(row) / 2;
    // Adding the content's own offset turns the row's position into one in the viewport, which
    // tells whether the row lies in the upper or lower half.
    if (y + content->y() < view->viewport()->height() / 2) {
        // In the upper half the list uncovers what lies above: for rows 20 high the margin is 13,
        // so half of the previous row and 3 pixels more come into view.
        view->ensureVisible(x, y, 0, half + 3);
    } else {
        // In the lower half the whole next row is brought into view, from next to next + 20 for
        // rows 20 high. The last row has no successor, so the position just below it is used.
        const int next =
            row + 1 < content->matrixSize().rows ? content->rowPos(row + 1) : y + content->rowHeight(row);
        view->ensureVisible(x, next + half, 0, half);
    }
}

// Copies range and steps but not the value, so the caller has to keep the two positions in step.
// The range and steps are a snapshot, to be copied again when the inner bar changes.
void CLibPageBase::mirrorScrollBar(QScrollBar* outer, const QScrollBar* inner) {
    outer->setRange(inner->minimum(), inner->maximum());
    outer->setSingleStep(inner->singleStep());
    outer->setPageStep(inner->pageStep());
}
