// The Patch Editor tests' fixture: the program's patch add-ons over the real component, with or
// without a simulated console, and small helpers to reach the window, its input page and the grid.
#pragma once

#include "CGrid.h"
#include "EditorsFixture.h"
#include "InputPatchIEditorExtensions.h"
#include "PatchAddOn.h"
#include "PatchIEditorExtensions.h"
#include "PreferenceIds.h"

#include <QTest>

namespace patchwindowtest {

class PatchWindowFixture : public editorstest::EditorsFixture {
protected:
    static constexpr short kPatchElement = elem::kPatchInInput;
    static constexpr short kPatchParam = param::kPatchInInput::kPatchIn;

    void startPatch(int model = -1, bool withConsole = false) {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("PatchAddOn"),
                                     QStringLiteral("InputPatchAddOn")};
        options.model = model;
        options.console = withConsole;
        start(options);
    }

    // Deferred page switches and marshalled refreshes run.
    static void settle() {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    PatchIEditorExtensions* openPatchEditor(int subId = 1) {
        auto* editor = openEditor<PatchIEditorExtensions>(PatchAddOn::classId(), subId);
        settle();
        return editor;
    }
    static InputPatchIEditorExtensions* inputPage(PatchIEditorExtensions* editor) {
        QWidget* page = editor ? editor->pageContainer(0) : nullptr;
        return page ? page->findChild<InputPatchIEditorExtensions*>() : nullptr;
    }
    // The Patch Editor on its input page, and the page's grid.
    InputPatchIEditorExtensions* openInputPage() {
        editorWindow = openPatchEditor(1);
        page = inputPage(editorWindow);
        grid = page ? page->grid() : nullptr;
        return page;
    }

    void setPrefs(bool always, bool steal) {
        prefs->setProperty(NS_Prefs::kConfirmPatch, always);
        prefs->setProperty(NS_Prefs::kConfirmPatchSteal, steal);
    }
    int patchOf(int channel) { return get(kPatchElement, kPatchParam, static_cast<short>(channel)); }
    void setPatch(int channel, int port) {
        set(kPatchElement, kPatchParam, static_cast<short>(channel), port);
    }

    // A click on the cell of column and row, as the user makes it.
    void click(int row, int column) {
        QRect cell;
        grid->index2PixelRect(QPoint(column, row), cell);
        QTest::mouseClick(grid, Qt::LeftButton, Qt::NoModifier, cell.center());
    }

    PatchIEditorExtensions* editorWindow = nullptr;
    InputPatchIEditorExtensions* page = nullptr;
    CGrid* grid = nullptr;
};

} // namespace patchwindowtest
