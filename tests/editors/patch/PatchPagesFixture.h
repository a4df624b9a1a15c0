// The grid pages of the Patch Editor (output patch, input and output insert, direct out) over the
// real component, with or without a simulated console: the program's add-ons, the Patch Editor on
// a page's tab, and the patch parameters those pages write, all cleared before a test looks.
#pragma once

#include "CGrid.h"
#include "ConsoleModel.h"
#include "DirectOutPatchIEditorExtensions.h"
#include "EditorsFixture.h"
#include "InputInsertPatchIEditorExtensions.h"
#include "OutputInsertPatchIEditorExtensions.h"
#include "OutputPatchIEditorExtensions.h"
#include "PatchAddOn.h"
#include "PatchIEditorExtensions.h"
#include "PreferenceIds.h"

#include <QMouseEvent>
#include <QPointer>
#include <QTest>

namespace patchpagestest {

// The tabs of the pages.
constexpr int kOutputTab = 1;
constexpr int kInputInsertTab = 2;
constexpr int kOutputInsertTab = 3;
constexpr int kDirectOutTab = 4;

class PatchPagesFixture : public editorstest::EditorsFixture {
protected:
    PatchPagesFixture() { keepSession = true; }
    // The program's patch add-ons on the model; online with a console of the same model when asked.
    void startPages(int model, bool withConsole = false) {
        Options options;
        options.addOns =
            QStringList{QStringLiteral("MasterAddOn"),           QStringLiteral("PatchAddOn"),
                        QStringLiteral("InputPatchAddOn"),       QStringLiteral("OutputPatchAddOn"),
                        QStringLiteral("InputInsertPatchAddOn"), QStringLiteral("OutputInsertPatchAddOn"),
                        QStringLiteral("DirectOutPatchAddOn")};
        options.model = model;
        options.console = withConsole;
        start(options);
        if (withConsole) {
            console->setValue(elem::kBackupModelName, param::kBackupModelName::kModelName2, 0,
                              static_cast<int>(ConsoleModel::modelTypeToModelName(model)));
            goOnline();
            settle();
        }
        clearPatches();
    }

    static void settle() {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The Patch Editor on a tab, and the page inside it.
    template <class Page> Page* openPage(int tab) {
        editorWindow = openEditor<PatchIEditorExtensions>(PatchAddOn::classId(), tab + 1);
        settle();
        QWidget* container = editorWindow ? editorWindow->pageContainer(tab) : nullptr;
        return container ? container->findChild<Page*>() : nullptr;
    }

    // Every parameter the pages write holds no patch (the memory starts with the factory patch).
    void clearPatches() {
        const struct {
            short element;
            int params;
        } written[] = {{elem::kPatchInInsertInput, 1},  {elem::kPatchInInsertMix, 1},
                       {elem::kPatchInInsertMatrix, 1}, {elem::kPatchInInsertStereo, 1},
                       {elem::kPatchOutOmniOutSrc, 1},  {elem::kPatchOutSlotOutSrc, 16},
                       {elem::kPatchOutRackSrc, 2},     {elem::kPatchOutD2trSrc, 1}};
        for (const auto& block : written) {
            const int channels = api->MAPI_getNumChannels(block.element, nullptr);
            for (int ch = 0; ch < channels; ++ch)
                for (int p = 0; p < block.params; ++p)
                    set(block.element, static_cast<short>(p), static_cast<short>(ch), 0);
        }
    }

    void setPrefs(bool always, bool steal) {
        prefs->setProperty(NS_Prefs::kConfirmPatch, always);
        prefs->setProperty(NS_Prefs::kConfirmPatchSteal, steal);
    }

    // A press and release on the cell, as the user makes them; never read as a double click.
    static void click(CGrid* grid, int row, int column) {
        QRect cell;
        grid->index2PixelRect(QPoint(column, row), cell);
        const QPointer<CGrid> alive(grid);
        QMouseEvent press(QEvent::MouseButtonPress, cell.center(), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &press);
        if (!alive)
            return;
        QMouseEvent release(QEvent::MouseButtonRelease, cell.center(), Qt::LeftButton, Qt::NoButton,
                            Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &release);
    }

    PatchIEditorExtensions* editorWindow = nullptr;
};

} // namespace patchpagestest
