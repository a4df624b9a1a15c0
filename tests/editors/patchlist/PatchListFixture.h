// The patch list tests' fixture: the real component and memory interface, and a patch list page
// of their own set up with the memory interface as the Patch Editor sets it up.
#pragma once

#include "CLabelDisplay.h"
#include "CNameEditor.h"
#include "CPopup.h"
#include "CSearchablePopup.h"
#include "EditorsFixture.h"
#include "PatchListIEditorExtensions.h"
#include "PreferenceIds.h"

#include <QCoreApplication>

#include <memory>

namespace patchlisttest {

// Holds one page at a time and the steps its tests take in order: startList brings up the session,
// makePage builds a page on that session's api, settle lets posted work arrive, and the row
// helpers then find widgets by object name inside the page's row frames.
class PatchListFixture : public editorstest::EditorsFixture {
protected:
    PatchListFixture() { keepSession = true; }
    // The page goes first, because it was initialised with the api of the session that the base
    // class tears down.
    void TearDown() override {
        page.reset();
        EditorsFixture::TearDown();
    }
    void startList(int model = -1, bool withConsole = false) {
        Options options;
        options.addOns = QStringList{QStringLiteral("MasterAddOn")};
        options.model = model;
        options.console = withConsole;
        start(options);
    }
    // On a repeated call the new page is constructed before the assignment destroys the old one.
    PatchListIEditorExtensions* makePage() {
        page = std::make_unique<PatchListIEditorExtensions>(nullptr, nullptr, nullptr, Qt::WA_KeyCompression);
        EXPECT_EQ(page->EX_postInitialize(api), 0);
        page->show();
        settle();
        return page.get();
    }
    // Handling one posted event can post another, so one pass is not enough; a chain longer than
    // six would still be pending when a test reads the widgets.
    static void settle() {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Null for a row outside the list as well as for a name not found with type T.
    template <class T> T* inRow(int row, const char* name) {
        QWidget* frame = page->inputRows().value(row);
        return frame ? frame->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    template <class T> T* outRow(int row, const char* name) {
        QWidget* frame = page->outputRows().value(row);
        return frame ? frame->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    }
    // Counts the parts of the joined labels: "A;B;C" gives 3. An empty string still splits into
    // one part, and -1 stands for a null pop-up.
    static int choices(CPopup* popup) { return popup ? popup->labels().split(QLatin1Char(';')).size() : -1; }
    void setPrefs(bool always, bool steal) {
        prefs->setProperty(NS_Prefs::kConfirmPatch, always);
        prefs->setProperty(NS_Prefs::kConfirmPatchSteal, steal);
    }

    std::unique_ptr<PatchListIEditorExtensions> page;
};

} // namespace patchlisttest
