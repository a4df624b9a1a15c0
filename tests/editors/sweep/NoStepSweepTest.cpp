// Every button and pop-up of every window of the "&Windows" menu, bound to a parameter or not (a
// pop-up whose choice an editor writes through a notifier of its own, a button that runs a
// command), clicked as a user does and, where a list opens, another entry chosen: under the test
// builds' watch, a control that writes the memory without an undo step and without saying that it
// takes none fails here (the knobs, faders and bound controls' steps are the control sweep's).
#include "AddOnArchiver.h"
#include "CLibTemplate.h"
#include "CLibTemplate2.h"
#include "COnOffButton.h"
#include "CPopup.h"
#include "CPopupItem.h"
#include "CPopupLabel.h"
#include "CSimpleNotifier.h"
#include "CSpinBox.h"
#include "CSpinBoxButton.h"
#include "EditorAddOns.h"
#include "EveryWindowFixture.h"
#include "LibraryListCells.h"
#include "LibraryListViewContent.h"
#include "MixerSetupAddOn.h"
#include "MixerSetupIEditorExtensions.h"
#include "OutputPortStrip.h"
#include "ParameterList.h"
#include "StateDisplayWidget.h"
#include "ToralIMemAPI.h"
#include "UserDefinedKeysSetupAddOn.h"
#include "UserDefinedKeysSetupIEditorExtensions.h"
#include "WholeMemoryImage.h"
#include "WidgetGroup.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iterator>
#include <map>
#include <vector>

namespace {

using editorstest::EditorsFixture;

// Buttons that open what is no edit of a window: a synchronisation, the parameter list's own
// dialog.
const QStringList kNotUsed = {QStringLiteral("resync_btn"), QStringLiteral("btnOpenParameterListDlg")};

// What is not undone, as the README and the guide list it: every switch and pop-up with undo off is
// one of the controls here, and every control here has undo off and takes no step. A window's class
// and the control's object name ("MasterIEditorExtensions > sends_on_fader_btn") match the pattern.
// The rest of the list is no control with undo off; each names the test that holds it. Each is
// also compared over the whole memory against what it names: a control as it is used here, the
// rest (and a control not shown as its window opens) made as the user makes them.
struct NotUndone {
    const char* what;             // as the README names it
    const char* control;          // a pattern of window class > object name; null: no control of its own
    const char* heldBy = nullptr; // no control, or one not shown in a window as it opens: the test
                                  // that shows it takes no step
    // Elements whose every address the change names besides the control's own (the patch that an
    // action of the pop-up makes).
    std::vector<short> writes = {};
};
const NotUndone kNotUndone[] = {
    {"the SENDS ON FADER key and fader flip", "> sends_on_fader_btn$"},
    {"the Selected Channel output patch pop-up",
     "> csOutPatchPopup$",
     nullptr,
     {elem::kPatchOutOmniOutSrc, elem::kPatchOutSlotOutSrc, elem::kPatchOutRackSrc, elem::kPatchOutD2trSrc}},
    {"the Output Port delay unit buttons", "^OutputPort.* > m_delayScale[A-Za-z]+Button$"},
    {"the Rack window's rack buttons", "> rack_no_[0-9]+$"},
    {"the library rack buttons", "^CLib.* > .*$"},
    {"effect PLAY and REC", "> (playButton|recButton)$", "EffectFormTest (shown for a FREEZE only)"},
    {"a rack's remount (it empties the history)", "> popupMountModule$"},
    {"the channel selection and navigation", nullptr, "UndoRestoreTest.AnEffectLinkEditIsAStep..."},
    {"Mixer Setup's OK", nullptr, "MixerSetupTest.BreakingAPairWithTheSelectedChannelOpen..."},
    {"User Defined Keys Setup", nullptr, "UserDefinedKeysSetup tests"},
    {"the Output Port delay + and -", nullptr, "OutputPortTest (the delay steps)"},
    {"the cells of the scene and library lists", nullptr, "EntrySweep"},
    {"what the console changes", nullptr, "UndoRestoreTest.AUsersChangeThatTakesNoStepEmptiesRedo"},
};

class NoStepSweep : public editorstest::EveryWindowFixture {
protected:
    NoStepSweep() { keepSession = true; }
    void SetUp() override {
        EditorsFixture::SetUp();
        startWithEveryAddOn();
        goOnline();
    }

    // Clicks a button, or opens a pop-up and chooses an entry other than the one it shows.
    static void use(QWidget* control) {
        const QPoint middle(control->width() / 2, control->height() / 2);
        QTest::mouseClick(control, Qt::LeftButton, Qt::NoModifier, middle);
        settle();
        auto* grid = qobject_cast<CPopupItem*>(QApplication::activePopupWidget());
        if (!grid) {
            if (QWidget* other = QApplication::activePopupWidget())
                other->hide();
            return;
        }
        for (CPopupLabel* cell : grid->findChildren<CPopupLabel*>())
            if (cell->itemIndex() >= 0 && cell->isEnabled() && cell->itemIndex() != grid->selectedIndex()) {
                QTest::mouseClick(cell, Qt::LeftButton);
                break;
            }
        if (QWidget* still = QApplication::activePopupWidget())
            still->hide();
        settle();
    }

    // Every visible button, pop-up and state display (a channel link's group opens from one) of the
    // window's page now shown.
    void usePage(const QPointer<QWidget>& editor) {
        QList<QPointer<QWidget>> controls;
        for (QWidget* w : editor->findChildren<QWidget*>())
            if ((qobject_cast<QAbstractButton*>(w) || qobject_cast<StateDisplayWidget*>(w)) &&
                w->isVisible() && w->isEnabled() && !qobject_cast<QTabBar*>(w->parentWidget()))
                controls.append(w);
        for (const QPointer<QWidget>& control : controls) {
            if (!editor)
                return;
            if (!control || !control->isVisible() || !control->isEnabled() ||
                kNotUsed.contains(control->objectName()))
                continue;
            SCOPED_TRACE(
                QStringLiteral("%1 > %2")
                    .arg(QString::fromLatin1(editor->metaObject()->className()), control->objectName())
                    .toStdString());
            use(control);
            ++used;
        }
    }

    int used = 0;

    // Every window of the "&Windows" menu opened in turn, each of its tab pages shown: visit runs on
    // the window's editor once per page.
    void everyWindow(const std::function<void(const QPointer<QWidget>&)>& visit) {
        QList<QPair<QString, QAction*>> entries;
        leaves(menu(QStringLiteral("&Windows")), QStringLiteral("Windows"), entries);
        ASSERT_FALSE(entries.isEmpty());
        const QStringList arrange{QStringLiteral("Close"), QStringLiteral("Close All"),
                                  QStringLiteral("Tile"), QStringLiteral("Cascade")};
        for (const auto& e : entries) {
            if (arrange.contains(e.second->text()))
                continue;
            SCOPED_TRACE(e.first.toStdString());
            server->CS_closeEditor(nullptr);
            settle();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            const QList<QMdiSubWindow*> before = area->subWindowList();
            e.second->trigger();
            settle();
            for (QMdiSubWindow* w : area->subWindowList()) {
                if (before.contains(w) || !w->widget())
                    continue;
                const QPointer<QWidget> editor(w->widget());
                visit(editor);
                QList<QPointer<QTabBar>> bars;
                for (QTabBar* bar : editor->findChildren<QTabBar*>())
                    bars.append(bar);
                for (const QPointer<QTabBar>& bar : bars)
                    for (int i = 0; editor && bar && i < bar->count(); ++i) {
                        if (!bar->isTabEnabled(i))
                            continue;
                        bar->setCurrentIndex(i);
                        settle();
                        visit(editor);
                    }
            }
        }
        server->CS_closeEditor(nullptr);
        settle();
    }
    int undoSteps() const { return dynamic_cast<ToralIMemAPI*>(api)->undoStores().undoCount(); }
};

TEST_F(NoStepSweep, EveryButtonAndPopupOfEveryWindowIsAStepOrSaysItTakesNone) {
    // Every question asked is answered with its default; every dialog is left with Cancel.
    everyWindow([&](const QPointer<QWidget>& editor) { usePage(editor); });
    EXPECT_GT(used, 100) << "too few controls used";
}

// A switch or pop-up bound to the memory with undo off says its change takes no step: so it must be
// one of what is not undone, and each of those that is a control must be one and take no step.
TEST_F(NoStepSweep, EveryControlWithUndoOffIsAmongWhatIsNotUndoneAndEachTakesNoStep) {
    std::map<int, int> found; // entry of kNotUndone: controls
    std::map<int, int> stepless;
    QStringList unlisted;
    // With an input selected, and with MIX 1 (the Selected Channel's output patch pop-up).
    for (int selected : {0, 56}) {
        set(elem::kBackupKeySelect, param::kBackupKeySelect::kKeySelectSelCh, 0, selected);
        settle();
        everyWindow([&](const QPointer<QWidget>& editor) {
            QList<QPointer<QWidget>> controls;
            for (QWidget* w : editor->findChildren<QWidget*>()) {
                // A switch or pop-up that writes: bound to an address, a button toggling a notifier, or a
                // pop-up whose choice an action carries out.
                auto* proxy = dynamic_cast<TMemProxy*>(w);
                auto* button = qobject_cast<COnOffButton*>(w);
                auto* popup = qobject_cast<CPopup*>(w);
                if (!proxy || (!button && !popup) || proxy->isUndoEnable())
                    continue;
                if (!(proxy->mConnected && proxy->element >= 0) && !(button && button->selectionObject()) &&
                    !(popup && popup->userConfirmAction()))
                    continue;
                controls.append(w);
            }
            for (const QPointer<QWidget>& control : controls) {
                if (!editor || !control)
                    continue;
                const QString name = QStringLiteral("%1 > %2").arg(
                    QString::fromLatin1(editor->metaObject()->className()), control->objectName());
                int entry = -1;
                for (int i = 0; i < int(std::size(kNotUndone)) && entry < 0; ++i)
                    if (kNotUndone[i].control &&
                        QRegularExpression(QString::fromLatin1(kNotUndone[i].control)).match(name).hasMatch())
                        entry = i;
                if (entry < 0) {
                    if (!unlisted.contains(name))
                        unlisted << name;
                    continue;
                }
                ++found[entry];
                if (stepless.count(entry) || !control->isVisible() || !control->isEnabled())
                    continue;
                SCOPED_TRACE(name.toStdString());
                // A bound control names its own address; one that toggles a notifier names none.
                std::vector<editorstest::NamedAddress> named;
                if (auto* proxy = dynamic_cast<TMemProxy*>(control.data());
                    proxy->mConnected && proxy->element >= 0)
                    named.push_back({proxy->element, proxy->param, proxy->channel});
                for (short element : kNotUndone[entry].writes)
                    for (short p = 0; p < api->MAPI_getNumParams(element, nullptr); ++p)
                        for (short ch = 0; ch < api->MAPI_getNumChannels(element, nullptr); ++ch)
                            named.push_back({element, p, ch});
                const int steps = undoSteps();
                const QByteArray before = editorstest::wholeMemoryImage(api);
                use(control);
                console->waitUntilIdle();
                settle();
                EXPECT_LE(undoSteps(), steps) << kNotUndone[entry].what << " took a step";
                EXPECT_TRUE(editorstest::writesOnlyWhatItNames(api, before, named)) << kNotUndone[entry].what;
                ++stepless[entry];
            }
        });
    }
    EXPECT_TRUE(unlisted.isEmpty()) << "undo off, yet not among what is not undone: "
                                    << unlisted.join(QStringLiteral(", ")).toStdString();
    for (int i = 0; i < int(std::size(kNotUndone)); ++i) {
        if (!kNotUndone[i].control) {
            EXPECT_NE(kNotUndone[i].heldBy, nullptr) << kNotUndone[i].what;
            continue;
        }
        EXPECT_GT(found[i], 0) << kNotUndone[i].what << ": no control with undo off";
        if (!kNotUndone[i].heldBy) {
            EXPECT_GT(stepless[i], 0) << kNotUndone[i].what << ": none used";
        }
    }
}

// Each change that takes no step, made as the user makes it, writes only what it names and what the
// rules move from it, word for word over the whole memory (the controls with undo off shown as their
// window opens are checked so in the test above; here the rest of what is not undone).
TEST_F(NoStepSweep, EachChangeThatTakesNoStepWritesOnlyWhatItNamesAndWhatTheRulesMove) {
    using editorstest::NamedAddress;
    namespace k = param::kBackupKeySelect;
    QPointer<QWidget> window; // the window a change is made in
    // The window the "&Windows" menu opens under an entry whose path ends with title.
    const auto openFromMenu = [&](const QString& title) {
        QList<QPair<QString, QAction*>> entries;
        leaves(menu(QStringLiteral("&Windows")), QStringLiteral("Windows"), entries);
        for (const auto& e : entries)
            if (e.first.endsWith(QStringLiteral(" > ") + title)) {
                const QList<QMdiSubWindow*> before = area->subWindowList();
                e.second->trigger();
                settle();
                for (QMdiSubWindow* w : area->subWindowList())
                    if (!before.contains(w) && w->widget())
                        window = w->widget();
            }
        return !window.isNull();
    };
    const auto click = [](QWidget* w) {
        if (!w)
            return false;
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
        settle();
        return true;
    };
    // Runs a modal dialog that open() starts and lets answer do what the user does in it.
    const auto runModal = [](const std::function<void()>& open, const std::function<bool(QWidget*)>& answer) {
        bool ran = false;
        QTimer::singleShot(0, [&] {
            if (QWidget* dialog = QApplication::activeModalWidget())
                ran = answer(dialog);
        });
        open();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        settle();
        return ran;
    };
    // What Mixer Setup's OK names: every row's bus type, pair and pan link, in the order it writes them.
    std::vector<NamedAddress> mixerSetup;
    for (const auto& [element, param, count] :
         {std::tuple<short, short, short>{elem::kMixBusType, param::kMixBusType::kBusType, 16},
          {elem::kMixPair, param::kMixPair::kPair, 16},
          {elem::kMatrixBusType, param::kMatrixBusType::kBusType, 8},
          {elem::kMatrixPair, param::kMatrixPair::kPair, 8},
          {elem::kMixFromInPanLink, param::kMixFromInPanLink::kVariPanLink, 16},
          {elem::kMatrixFromInPanLink, param::kMatrixFromInPanLink::kVariPanLink, 8}})
        for (short ch = 0; ch < count; ++ch)
            mixerSetup.push_back({element, param, ch});
    std::vector<NamedAddress> alsoNamed;   // what a change names that its window gives
    QPointer<QWidget> plus;                // the Output Port delay's +
    QPointer<LibraryListViewContent> list; // a scene or library list
    QPoint titleCell;                      // in it, the title of
    QPointer<QObject> entry;               // the entry retitled
    // Stores the list's first entry that the user may write, to retitle it then (a store empties the
    // history: it is made before the change).
    const auto storeFirstEntry = [&](QWidget* page, LibraryListViewContent* content) {
        list = content;
        for (int r = 0; list && r < list->matrixSize().rows; ++r)
            for (int col = 0; col < list->matrixSize().columns; ++col) {
                auto* cell =
                    dynamic_cast<LibNamedParamEditableTextCell*>(list->cell(Utility::MatrixPos{r, col}));
                QObject* info = nullptr;
                if (!cell || cell->propertyName() != QLatin1String("lib_title"))
                    continue;
                api->MAPI_getLibInfo(list->libKind(), short(cell->libIndex()), &info, nullptr, false, 0);
                if (!info || info->property("lib_read_only").toBool() ||
                    list->rowPos(r) + 8 >= list->height())
                    continue;
                titleCell = QPoint(list->colPos(col) + 4, list->rowPos(r) + 4);
                entry = info;
                QTest::mouseClick(list, Qt::LeftButton, Qt::NoModifier,
                                  QPoint(list->colPos(0) + 4, titleCell.y()));
                settle();
                ui.boxAnswers.assign(4, QMessageBox::Yes);
                click(page->findChild<COnOffButton*>(QStringLiteral("onoffStore")));
                ui.boxAnswers.clear();
                return info->property("lib_valid").toBool();
            }
        return false;
    };
    // Types a title into the entry's cell as a user does: a double click opens its editor, Return stores.
    const std::function<bool()> retitle = [&] {
        QTest::mouseDClick(list, Qt::LeftButton, Qt::NoModifier, titleCell);
        settle();
        auto* editor = list->findChild<QLineEdit*>();
        if (!editor || !entry)
            return false;
        QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(editor, QStringLiteral("NO STEP"));
        QTest::keyClick(editor, Qt::Key_Return);
        settle();
        return entry->property("lib_title").toString() == QLatin1String("NO STEP");
    };
    // The title as the typing left it, through the entry's own store.
    const std::function<void()> retitled = [&] {
        if (entry)
            entry->setProperty("lib_title", QStringLiteral("NO STEP"));
    };
    struct Change {
        const char* what; // as kNotUndone names it
        std::vector<NamedAddress> named;
        std::function<bool()> prepare; // the show and the window it is made in; true when ready
        std::function<bool()> make;    // the user's change; true when it could be made
        bool writes = true;            // false: it stores nothing in the memory at all
        // Stores what the change wrote that is no address (a title), as the change left it.
        std::function<void()> others = nullptr;
    };
    const Change changes[] = {
        {"the SENDS ON FADER key and fader flip",
         {{elem::kBackupKeySelect, k::kKeySelectFaderFlip, 0},
          {elem::kBackupKeySelect, k::kKeySelectFaderFlipSel, 0},
          {elem::kBackupKeySelect, k::kKeySelectEncMix, 0}},
         [&] {
             // The Sends On Fader window's bus keys (the Master window's key is a control above).
             window = openEditor(classIdOf(QStringLiteral("SendsOnFaderAddOn")), 1);
             settle();
             return !window.isNull();
         },
         [&] { return click(window->findChild<QAbstractButton*>(QStringLiteral("mix3btn"))); }},
        {"the channel selection and navigation",
         {{elem::kBackupKeySelect, k::kKeySelectSelCh, 0}},
         [&] { return openFromMenu(QStringLiteral("CH 1-16")); },
         [&] {
             const QList<COnOffButton*> select =
                 window->findChildren<COnOffButton*>(QStringLiteral("onoffSelect"));
             return select.size() > 2 && click(select[2]);
         }},
        {"Mixer Setup's OK", mixerSetup,
         [&] {
             // Mix 7/8 a pair, CH 5 and CH 6 linked, CH 5 selected with its pair send set, and the
             // Selected Channel open on it: breaking the pair rebinds the send's cell.
             set(elem::kMixPair, param::kMixPair::kPair, 6, 1);
             for (short ch : {4, 5})
                 set(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, ch, 2);
             set(elem::kInputToMix, param::kInputToMix::kMix7Level, 4, 700);
             set(elem::kBackupKeySelect, k::kKeySelectSelCh, 0, 4);
             settle();
             window = openEditor(selectedChannelAddOn::classId(), selectedChannelAddOn::kMainView);
             settle();
             return !window.isNull();
         },
         [&] {
             return runModal([&] { open(MixerSetupAddOn::classId(), MixerSetupAddOn::kDialog); },
                             [](QWidget* dialog) {
                                 auto* d = qobject_cast<MixerSetupIEditorExtensions*>(dialog);
                                 if (!d)
                                     return false;
                                 QComboBox* type = d->form().mixRows[3].signalType;
                                 type->setCurrentIndex(MixerSetup::kMono);
                                 emit type->activated(MixerSetup::kMono);
                                 QTest::mouseClick(d->form().buttonOk, Qt::LeftButton);
                                 return true;
                             });
         }},
        {"User Defined Keys Setup",
         {{elem::kSetupUserDefine, 0, 7}, {elem::kSetupUserDefine, 1, 7}, {elem::kSetupUserDefine, 2, 7}},
         [&] {
             set(elem::kUK_UserLevel, 0, 0, 0);
             window = openEditor(UserDefinedKeysSetupAddOn::classId(), 1);
             settle();
             return !window.isNull();
         },
         [&] {
             auto* w = qobject_cast<UserDefinedKeysSetupIEditorExtensions*>(window.data());
             return w && w->keyFrame(7) &&
                    runModal([&] { w->keyFrame(7)->openParameterListDlg(); },
                             [](QWidget* dialog) {
                                 auto* list = qobject_cast<ParameterList*>(dialog);
                                 if (!list)
                                     return false;
                                 list->listFunction->setCurrentRow(20);
                                 list->listParameter1->setCurrentRow(1);
                                 list->listParameter2->setCurrentRow(1);
                                 list->buttonOk->click();
                                 return true;
                             });
         }},
        {"the Output Port delay + and -",
         {},
         [&] {
             // The first strip's + of its delay, which names the address the strip's delay is bound to.
             openFromMenu(QStringLiteral("Output Port"));
             OutputPortStrip* strip = window ? window->findChild<OutputPortStrip*>() : nullptr;
             if (!strip || !strip->delayNotifier())
                 return false;
             const CSimpleNotifier* delay = strip->delayNotifier();
             alsoNamed.push_back({delay->element, delay->param, delay->channel});
             plus = strip->form().m_delayTimeSpinBox2->upButton();
             return !plus.isNull();
         },
         [&] { return click(plus); }},
        {"the cells of the scene and library lists",
         {},
         [&] {
             window = openEditor(classIdOf(QStringLiteral("SceneAddOn")), 1);
             settle();
             constexpr int kConsoleLeft = 2;
             auto* page = window ? window->findChild<CLibTemplate2*>() : nullptr;
             return page && storeFirstEntry(page, page->content(kConsoleLeft));
         },
         retitle,
         true,
         retitled},
        {"the cells of the scene and library lists",
         {},
         [&] {
             set(elem::kBackupKeySelect, k::kKeySelectSelCh, 0, 0); // an input, whose EQ is stored
             constexpr int kInputEqLibrary = 2;
             window = openEditor(classIdOf(QStringLiteral("CLibraryAddOn")), kInputEqLibrary);
             settle();
             for (CLibTemplate* page :
                  window ? window->findChildren<CLibTemplate*>() : QList<CLibTemplate*>())
                 if (page->isVisible() && page->internalContent())
                     return storeFirstEntry(page, page->internalContent());
             return false;
         },
         retitle,
         true,
         retitled},
        {"effect PLAY and REC",
         {{elem::kBackupEffect, param::kBackupEffect::kEffectPlayFlag, 0},
          {elem::kBackupEffect, param::kBackupEffect::kEffectRecFlag, 0}},
         [&] {
             constexpr int kFreeze = 41;
             set(elem::kEffect, param::kEffect::kEffectType, 0, kFreeze);
             settle();
             window = openEditor(classIdOf(QStringLiteral("EFFECTAddOn")), 1);
             settle();
             return !window.isNull();
         },
         [&] {
             // Triggers sent to the console, never stored.
             auto* play = window->findChild<COnOffButton*>(QStringLiteral("playButton"));
             auto* rec = window->findChild<COnOffButton*>(QStringLiteral("recButton"));
             return play && rec && play->isVisible() && click(play) && click(rec);
         },
         false},
        {"what the console changes",
         {{elem::kInputFader, 0, 8}},
         [&] {
             // CH 9 and CH 10 linked on both sides: the fader's rules move CH 10's with it.
             for (short ch : {8, 9}) {
                 set(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, ch, 3);
                 console->setValue(elem::kGroupID_Input, param::kGroupID_Input::kGroupID, ch, 3);
             }
             return true;
         },
         [&] {
             const int value = get(elem::kInputFader, 0, 8) == 500 ? 600 : 500;
             console->deskChange(elem::kInputFader, 0, 8, value, false);
             const bool ok = editorstest::waitUntil([&] { return get(elem::kInputFader, 0, 8) == value; });
             EXPECT_EQ(get(elem::kInputFader, 0, 9), value) << "the link moves CH 10 with it";
             return ok;
         }},
    };
    for (const NotUndone& n : kNotUndone)
        EXPECT_TRUE(
            (n.control && !n.heldBy) ||
            std::any_of(std::begin(changes), std::end(changes),
                        [&](const Change& c) { return QLatin1String(n.what) == QLatin1String(c.what); }))
            << n.what << ": no change made here";
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(std::any_of(std::begin(kNotUndone), std::end(kNotUndone), [&](const NotUndone& n) {
            return QLatin1String(n.what) == QLatin1String(c.what);
        })) << "not among what is not undone";
        server->CS_closeEditor(nullptr);
        settle();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        window = nullptr;
        alsoNamed.clear();
        ASSERT_TRUE(c.prepare()) << "no window to make the change in";
        console->waitUntilIdle();
        settle();
        const int steps = undoSteps();
        const QByteArray before = editorstest::wholeMemoryImage(api);
        ASSERT_TRUE(c.make()) << "the change could not be made";
        console->waitUntilIdle();
        settle();
        EXPECT_LE(undoSteps(), steps) << "took a step";
        EXPECT_EQ(editorstest::wholeMemoryImage(api) != before, c.writes) << "the change made";
        std::vector<NamedAddress> named = c.named;
        named.insert(named.end(), alsoNamed.begin(), alsoNamed.end());
        EXPECT_TRUE(editorstest::writesOnlyWhatItNames(api, before, named, c.others));
    }
    server->CS_closeEditor(nullptr);
    settle();
}
} // namespace
