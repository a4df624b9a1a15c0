// A session saved with every window of the "&Windows" menu open in one state (normal, minimised,
// maximised, closed) and opened again, after a New Session: the memory comes back word for word as
// it was saved, and nothing is left to undo. No window writes the memory by being built, shown,
// minimised, maximised, hidden or closed.
#include "CElement.h"
#include "CMixerMemory.h"
#include "CUserInterfaceServer.h"
#include "IEditorExtensions.h"
#include "MemIds.h"
#include "MemTableTypes.h"
#include "ProgramFixture.h"
#include "TDocuSaveLoad.h"
#include "TNameObserver.h"
#include "TUndoStores.h"
#include "ToralIMemAPI.h"
#include "UndoEdit.h"
#include "WholeMemoryImage.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>

namespace {

using componenttest::waitUntil;
using programtest::ProgramFixture;

enum class WindowState { Normal, Minimised, Maximised, Closed };

const char* stateName(WindowState state) {
    switch (state) {
    case WindowState::Normal:
        return "Normal";
    case WindowState::Minimised:
        return "Minimised";
    case WindowState::Maximised:
        return "Maximised";
    case WindowState::Closed:
        return "Closed";
    }
    return "?";
}

class SessionWindowsTest : public ProgramFixture, public ::testing::WithParamInterface<WindowState> {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        start();
        api = memAPI();
        area = qobject_cast<QMdiArea*>(window()->centralWidget());
        activate();
        // As on a desktop, a window made active hands the focus to its first field (the frame's own
        // activation does so once the window manager activates the main window).
        QObject::connect(area, &QMdiArea::subWindowActivated, area, [](QMdiSubWindow* sub) {
            if (!sub || !sub->widget() || sub->isMinimized())
                return;
            for (QWidget* next = sub->nextInFocusChain(); next && next != sub;
                 next = next->nextInFocusChain())
                if ((next->focusPolicy() & Qt::TabFocus) && sub->isAncestorOf(next) && next->isVisible()) {
                    next->setFocus(Qt::ActiveWindowFocusReason);
                    return;
                }
        });
        settle();
    }

    // The main window active, as on a desktop: a window shown in it takes the focus.
    void activate() {
        QWidget* top = window()->window();
        top->activateWindow();
        QApplication::setActiveWindow(top);
    }

    static void settle() {
        for (int i = 0; i < 6; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    static void leaves(QMenu* m, QList<QAction*>& out) {
        if (!m)
            return;
        for (QAction* a : m->actions()) {
            if (a->isSeparator())
                continue;
            if (a->menu())
                leaves(a->menu(), out);
            else
                out.append(a);
        }
    }
    QAction* fileEntry(const QString& text) const {
        QList<QAction*> entries;
        leaves(menu(QStringLiteral("&File")), entries);
        for (QAction* a : entries)
            if (a->text() == text)
                return a;
        return nullptr;
    }

    // Every window of the Windows menu, each put in state as soon as it is up.
    int openEveryWindow(WindowState state) {
        QList<QAction*> entries;
        leaves(menu(QStringLiteral("&Windows")), entries);
        const QStringList arrange{QStringLiteral("Close"), QStringLiteral("Close All"),
                                  QStringLiteral("Tile"), QStringLiteral("Cascade")};
        int opened = 0;
        for (QAction* entry : entries) {
            if (arrange.contains(entry->text()))
                continue;
            const QList<QMdiSubWindow*> before = area->subWindowList();
            activate();
            entry->trigger();
            settle();
            for (QMdiSubWindow* sub : area->subWindowList()) {
                if (before.contains(sub) || !sub->widget())
                    continue;
                ++opened;
                switch (state) {
                case WindowState::Normal:
                    sub->showNormal();
                    break;
                case WindowState::Minimised:
                    sub->showMinimized();
                    break;
                case WindowState::Maximised:
                    sub->showMaximized();
                    break;
                case WindowState::Closed:
                    sub->close();
                    break;
                }
                settle();
            }
        }
        return opened;
    }

    // Chooses a File menu entry and lets its deferred command run to its end.
    bool choose(const QString& text, const std::function<bool()>& asked) {
        QAction* action = fileEntry(text);
        if (!action)
            return false;
        activate();
        action->trigger();
        const bool done = waitUntil(asked);
        settle();
        return done;
    }

    // Saves the session under name, starts a new one and opens the file again.
    void saveNewAndOpen(const QString& name) {
        const QString path = documents.filePath(name);
        ui.saveAnswers.push_back({path, QString()});
        const std::size_t saves = ui.saveDialogs.size();
        ASSERT_TRUE(
            choose(QStringLiteral("Save Session As..."), [&] { return ui.saveDialogs.size() > saves; }));
        ASSERT_TRUE(QFileInfo::exists(path));
        NS_Utilities::TDocuSaveLoad* session = document();
        ASSERT_NE(session, nullptr);
        ASSERT_TRUE(session->DSL_documentHasFile());
        ASSERT_TRUE(choose(QStringLiteral("New Session"), [&] { return !session->DSL_documentHasFile(); }));
        ui.openAnswers.push_back({path, QString()});
        const std::size_t opens = ui.openDialogs.size();
        ASSERT_TRUE(choose(QStringLiteral("Open Session..."), [&] { return ui.openDialogs.size() > opens; }));
        settle();
        ASSERT_TRUE(session->DSL_documentHasFile());
    }

    int undoSteps() {
        const TUndoStores* stores = UndoEdit::storesOf(api);
        return stores ? stores->undoCount() : 0;
    }

    // Names in every kind of name field, so that a field that writes its empty text shows.
    void set(short element, short param, short channel, int value) {
        api->MAPI_setIndParam(element, param, channel, value, api->MAPI_dirtyAllFlags(nullptr),
                              IMemAPI::eNoPostAction);
    }

    // Names in every kind of name field, so that a field that writes its empty text shows.
    void nameChannels() {
        const QString names[] = {QStringLiteral("ch 1"), QStringLiteral("Kick"), QStringLiteral("Snar"),
                                 QStringLiteral("Vox ")};
        for (int ch = 0; ch < 4; ++ch) {
            set(elem::kNameInputChannel, param::kNameInputChannel::kNameShort1, static_cast<short>(ch),
                TNameObserver::packWord(names[ch], 0, true));
            set(elem::kNameMixModule, param::kNameMixModule::kNameShort1, static_cast<short>(ch),
                TNameObserver::packWord(names[ch], 0, true));
        }
    }

    IMemAPI* api = nullptr;
    QMdiArea* area = nullptr;
};

TEST_P(SessionWindowsTest, OpeningTheSessionBringsBackTheMemoryAsSavedWithNothingToUndo) {
    const WindowState state = GetParam();
    nameChannels();
    settle();
    // The memory as a file brings it back (what a file does not carry, such as the libraries' undo
    // state, as an Open leaves it), with only the default windows open.
    saveNewAndOpen(QStringLiteral("names.TKD"));
    const QByteArray saved = editorstest::wholeMemoryImage(api);
    ASSERT_FALSE(saved.isEmpty());
    ASSERT_EQ(undoSteps(), 0);

    ASSERT_GT(openEveryWindow(state), 10);
    QByteArray now = editorstest::wholeMemoryImage(api);
    EXPECT_EQ(editorstest::firstDifference(saved, now), -1)
        << editorstest::imageDifferences(api, saved, now) << ": opening the windows " << stateName(state)
        << " wrote the memory";
    EXPECT_EQ(undoSteps(), 0) << "opening the windows " << stateName(state) << " left a step";

    saveNewAndOpen(QStringLiteral("windows.TKD"));
    now = editorstest::wholeMemoryImage(api);
    EXPECT_EQ(editorstest::firstDifference(saved, now), -1)
        << editorstest::imageDifferences(api, saved, now) << ": the windows reopened " << stateName(state)
        << " changed the memory";
    EXPECT_EQ(undoSteps(), 0) << "Undo is lit after opening with the windows " << stateName(state);
    EXPECT_TRUE(ui.boxes.empty()) << ui.boxes.front().text.toStdString();
}

// Opened over a workspace that holds the same windows showing other data, the windows are kept and
// read again: each shows what a window built anew for the file shows, the memory is what it is
// when the windows are built anew, and the session saved again writes the same.
TEST_P(SessionWindowsTest, OpeningOverTheSameWindowsKeepsThemShowingTheFile) {
    const WindowState state = GetParam();
    if (state == WindowState::Closed)
        GTEST_SKIP() << "no window to keep";
    nameChannels();
    set(elem::kInputFader, param::kInputFader::kFader, 0, 900);
    settle();
    ASSERT_GT(openEveryWindow(state), 10);
    // Tiled, so that every window stands at its own place and size.
    if (state == WindowState::Normal)
        area->tileSubWindows();
    settle();
    const auto saveAs = [&](const QString& name) {
        const QString path = documents.filePath(name);
        ui.saveAnswers.push_back({path, QString()});
        const std::size_t saves = ui.saveDialogs.size();
        EXPECT_TRUE(
            choose(QStringLiteral("Save Session As..."), [&] { return ui.saveDialogs.size() > saves; }));
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    ASSERT_FALSE(saveAs(QStringLiteral("first.TKD")).isEmpty());
    const QString first = documents.filePath(QStringLiteral("first.TKD"));

    // Other data under the windows; the changes are dropped when Open asks, and nothing else is said.
    const auto changeAndOpenFirst = [&] {
        set(elem::kNameInputChannel, param::kNameInputChannel::kNameShort1, 1,
            TNameObserver::packWord(QStringLiteral("Bass"), 0, true));
        set(elem::kInputFader, param::kInputFader::kFader, 0, 100);
        set(elem::kInputFader, param::kInputFader::kFader, 5, 700);
        // Changes that rebuild parts of windows (sends, captions), back at their defaults in the file.
        set(elem::kMixBusType, param::kMixBusType::kBusType, 0, 2);
        set(elem::kMixBusType, param::kMixBusType::kBusType, 1, 2);
        set(elem::kMixPair, param::kMixPair::kPair, 2, 1);
        settle();
        const bool asks = document()->DSL_documentDirty();
        if (asks)
            ui.boxAnswers.push_back(QMessageBox::No);
        const std::size_t boxes = ui.boxes.size();
        ui.openAnswers.push_back({first, QString()});
        const std::size_t opens = ui.openDialogs.size();
        ASSERT_TRUE(choose(QStringLiteral("Open Session..."), [&] { return ui.openDialogs.size() > opens; }));
        settle();
        EXPECT_EQ(ui.boxes.size(), boxes + (asks ? 1 : 0));
    };
    // What the windows show, in the workspace's order.
    const auto shown = [&] {
        QList<QImage> images;
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            images.append(sub->isMinimized() ? QImage() : sub->widget()->grab().toImage());
        return images;
    };

    // The windows with file sides, whose files an Open leaves behind, are built anew.
    QList<QPointer<QWidget>> keepable;
    QList<QPointer<QWidget>> withFileSides;
    for (QMdiSubWindow* sub : area->subWindowList())
        (sub->widget()->property(kEditorBuiltAnewOnOpen).toBool() ? withFileSides : keepable)
            .append(sub->widget());
    ASSERT_EQ(withFileSides.size(), 2);
    changeAndOpenFirst();
    int kept = 0;
    for (const QPointer<QWidget>& editor : keepable)
        kept += editor ? 1 : 0;
    EXPECT_EQ(kept, keepable.size()) << "windows built anew instead of kept";
    for (const QPointer<QWidget>& editor : withFileSides)
        EXPECT_TRUE(editor.isNull()) << editor->windowTitle().toStdString() << " kept";
    const QByteArray keptImage = editorstest::wholeMemoryImage(api);
    const QList<QImage> keptShown = shown();
    EXPECT_EQ(undoSteps(), 0);
    const QByteArray keptSaved = saveAs(QStringLiteral("kept.TKD"));

    // The same with no window open: every window is built anew.
    area->closeAllSubWindows();
    settle();
    ASSERT_TRUE(area->subWindowList().isEmpty());
    changeAndOpenFirst();
    const QByteArray builtImage = editorstest::wholeMemoryImage(api);
    EXPECT_EQ(editorstest::firstDifference(builtImage, keptImage), -1)
        << editorstest::imageDifferences(api, builtImage, keptImage);
    const QList<QImage> builtShown = shown();
    ASSERT_EQ(builtShown.size(), keptShown.size());
    for (int i = 0; i < builtShown.size(); ++i)
        EXPECT_TRUE(builtShown[i] == keptShown[i])
            << "window " << i << " ("
            << area->subWindowList(QMdiArea::CreationOrder)[i]->windowTitle().toStdString()
            << ") kept shows other than built anew";
    EXPECT_TRUE(saveAs(QStringLiteral("built.TKD")) == keptSaved)
        << "the session saved after the Open differs from the one with its windows built anew";
}

INSTANTIATE_TEST_SUITE_P(EveryState, SessionWindowsTest,
                         ::testing::Values(WindowState::Normal, WindowState::Minimised,
                                           WindowState::Maximised, WindowState::Closed),
                         [](const ::testing::TestParamInfo<WindowState>& info) {
                             return std::string(stateName(info.param));
                         });

} // namespace

// A session of the other console model, opened: the model is the file's and the windows are the
// file's, none closed or replaced by the model's default windows afterwards.
class SessionOfAnotherModelTest : public SessionWindowsTest {};

TEST_F(SessionOfAnotherModelTest, OpeningItKeepsTheFilesWindows) {
    auto* toral = dynamic_cast<ToralIMemAPI*>(api);
    ASSERT_NE(toral, nullptr);
    const int model = toral->MAPI_getModelType(nullptr);
    area->closeAllSubWindows();
    settle();
    QList<QAction*> entries;
    leaves(menu(QStringLiteral("&Windows")), entries);
    int opened = 0;
    for (QAction* entry : entries) {
        if (opened == 3)
            break;
        if (entry->text() == QStringLiteral("Close") || entry->text() == QStringLiteral("Close All") ||
            entry->text() == QStringLiteral("Tile") || entry->text() == QStringLiteral("Cascade"))
            continue;
        activate();
        entry->trigger();
        settle();
        opened = area->subWindowList().size();
    }
    ASSERT_GE(opened, 3);
    const auto titles = [&] {
        QStringList out;
        for (QMdiSubWindow* sub : area->subWindowList(QMdiArea::CreationOrder))
            out << sub->windowTitle();
        return out;
    };
    const QStringList saved = titles();
    const QString path = documents.filePath(QStringLiteral("model.TKD"));
    ui.saveAnswers.push_back({path, QString()});
    const std::size_t saves = ui.saveDialogs.size();
    ASSERT_TRUE(choose(QStringLiteral("Save Session As..."), [&] { return ui.saveDialogs.size() > saves; }));

    for (const bool fromNew : {false, true}) {
        SCOPED_TRACE(fromNew ? "after New Session" : "over the session");
        toral->MAPI_setModelType(model == 0 ? 1 : 0);
        settle();
        ASSERT_NE(toral->MAPI_getModelType(nullptr), model);
        if (fromNew) {
            ASSERT_TRUE(
                choose(QStringLiteral("New Session"), [&] { return !document()->DSL_documentHasFile(); }));
        }
        if (document()->DSL_documentDirty())
            ui.boxAnswers.push_back(QMessageBox::No);
        ui.openAnswers.push_back({path, QString()});
        const std::size_t opens = ui.openDialogs.size();
        ASSERT_TRUE(choose(QStringLiteral("Open Session..."), [&] { return ui.openDialogs.size() > opens; }));
        for (int i = 0; i < 4; ++i)
            settle();
        EXPECT_EQ(toral->MAPI_getModelType(nullptr), model);
        EXPECT_EQ(titles(), saved);
    }
}
