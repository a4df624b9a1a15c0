// Every window shot is written, has its window's size and is not a single colour; a listed editor's
// model, writes, tab and dialog reach the window before its picture is taken, and no dialog blocks.
#include "WindowShots.h"
#include "CDWTabWidget.h"
#include "ComTypes.h"
#include "ComponentTestSupport.h"
#include "IMemAPI.h"
#include "MemIds.h"
#include "QtTestApp.h"
#include "Screenshot.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QMessageBox>
#include <QPixmap>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using componenttest::EditorSpec;
using componenttest::TestAddOn;

// A failed ASSERT leaves only this helper, not the calling test, so in a list of shots the ones
// after a bad one are still checked. The order matters: the path must exist before it is loaded,
// and the image must have loaded before pixel(0, 0) is read.
void expectPicture(const K9WindowShots::Shot& shot) {
    ASSERT_FALSE(shot.path.isEmpty()) << shot.name.toStdString() << ": " << shot.note.toStdString();
    const QImage image(shot.path);
    ASSERT_FALSE(image.isNull()) << shot.path.toStdString();
    EXPECT_FALSE(shot.size.isEmpty()) << shot.name.toStdString();
    EXPECT_EQ(image.size(), shot.size) << shot.name.toStdString();
    const QRgb first = image.pixel(0, 0);
    bool varied = false;
    // Samples every third pixel of every third row and stops at the first that differs from the
    // top left one. A 200 by 100 picture takes at most 67 * 34 = 2278 reads.
    for (int y = 0; y < image.height() && !varied; y += 3)
        for (int x = 0; x < image.width() && !varied; x += 3)
            varied = image.pixel(x, y) != first;
    EXPECT_TRUE(varied) << shot.name.toStdString() << " is one colour";
}

// A dialog that ends only when something closes it, as the editors' dialogs do.
class BlockingDialog : public QDialog, public IEditorExtensions {
public:
    explicit BlockingDialog(int* result) : m_result(result) {
        new QLabel(QStringLiteral("Waiting for an answer"), this);
        resize(300, 120);
    }
    HRESULT ppd_save(QVariant*) override { return 0; }
    HRESULT ppd_load(const QVariant*) override { return 0; }
    HRESULT EX_postInitialize(IMemAPI*) override { return 0; }
    // exec() runs its own event loop and returns only when the dialog is closed, so the result is
    // written after that; until then the add-on's dialogResult keeps its -1.
    HRESULT EX_execute() override {
        *m_result = exec();
        return 0;
    }
    HRESULT EX_module(IGenericEditorPluginInterface**) override { return kE_FAIL; }

private:
    // Points into the add-on that created the dialog, so the add-on must outlive exec().
    int* m_result;
};

// Sub-id 1: a window with two tabs that notes the model and a parameter it was opened with;
// sub-id 2: a blocking dialog.
class TabbedAddOn : public TestAddOn {
public:
    static constexpr const char* kClassId = "{0A000000-0000-0000-0000-0000000000A1}";
    TabbedAddOn() : TestAddOn(QUuid(QString::fromLatin1(kClassId)), {EditorSpec{}, dialogSpec()}) {}

    // Both kinds of editor report back through the add-on's public fields, which the tests read
    // after the shot. The dialog gets the address of dialogResult, while the tabbed window records
    // what it finds at the moment of its creation.
    QWidget* GP_create(int subId, int* result) override {
        if (subId == 2) {
            if (result)
                *result = 0;
            return new BlockingDialog(&dialogResult);
        }
        QWidget* editor = TestAddOn::GP_create(subId, result);
        // The model and the fader are read here, during creation, and not later: a value set only
        // after the window was built would leave the wrong number in these fields and fail the
        // test.
        model = memAPI()->MAPI_xtndInterface(nullptr)->MAPI_getModelType(nullptr);
        fader = memAPI()->MAPI_getIndParam(elem::kInputFader, 0, 3, false, nullptr);
        auto* tabs = new QTabWidget(editor);
        tabs->addTab(new QWidget, QStringLiteral("Input"));
        tabs->addTab(new QWidget, QStringLiteral("&Output"));
        tabs->resize(200, 100);
        // Connected after both tabs are in, so adding them is not recorded; shownTab becomes 1
        // only when something later switches to the second tab. The lambda holds the add-on's
        // pointer, which must stay valid as long as the tab widget can emit.
        QObject::connect(tabs, &QTabWidget::currentChanged, [this](int index) { shownTab = index; });
        return editor;
    }

    int model = -1;
    int fader = -1;
    int shownTab = 0;
    int dialogResult = -1;

private:
    // The modal flag is the only difference from the default description used for sub-id 1.
    static EditorSpec dialogSpec() {
        EditorSpec description;
        description.flags = TGP_Information::kModalDialog;
        return description;
    }
};

TEST(WindowShotsTest, EveryListedWindowIsPictured) {
    testApp();
    const QVector<K9WindowShots::Shot> shots = K9WindowShots::takeAll(K9WindowShots::partFromEnvironment());
    // With an empty list the loop below would check nothing and the test would pass, hence the
    // ASSERT.
    ASSERT_FALSE(shots.isEmpty());
    for (const K9WindowShots::Shot& shot : shots)
        expectPicture(shot);
}

TEST(WindowShotsTest, APartIsReadFromTheEnvironmentAndAMalformedOneMeansAll) {
    const QByteArray kept = qgetenv("K9RX_SHOT_PART");
    // An index counts from 0 and must be below the count, so "2/4" is accepted and "4/4" is not.
    // Each refused text gives 0 of 1, which selects all shots.
    const struct {
        const char* text;
        int index;
        int count;
    } cases[] = {{"2/4", 2, 4},  {"0/1", 0, 1}, {"", 0, 1},    {"4/4", 0, 1},
                 {"-1/4", 0, 1}, {"1/0", 0, 1}, {"x/2", 0, 1}, {"1", 0, 1}};
    // The checks in the loop are EXPECTs, so a failing case still reaches the code below that puts
    // the variable back.
    for (const auto& c : cases) {
        qputenv("K9RX_SHOT_PART", c.text);
        const K9WindowShots::Part part = K9WindowShots::partFromEnvironment();
        EXPECT_EQ(part.index, c.index) << c.text;
        EXPECT_EQ(part.count, c.count) << c.text;
    }
    // A null array means the variable was unset, which differs from set but empty. Without
    // restoring it, a test running later in this process would read the last case's text instead
    // of its real part.
    if (kept.isNull())
        qunsetenv("K9RX_SHOT_PART");
    else
        qputenv("K9RX_SHOT_PART", kept);
}

TEST(WindowShotsTest, ModelWritesAndTabReachTheWindowBeforeItsPicture) {
    testApp();
    auto* addOn = new TabbedAddOn; // the registry takes it over
    // The test's own reference keeps the add-on's fields readable after take() has returned; the
    // Release() at the end gives it back.
    addOn->AddRef();
    // Sub-id 1 under model 2, with 777 written to the fader of channel 3, the same address
    // GP_create reads. The tab is asked for as "output" while its caption is "&Output", so the
    // match has to ignore both case and the '&'.
    K9WindowShots::ListedEditor listed{
        "test_tabbed_model2", TabbedAddOn::kClassId, 1, 2, {{elem::kInputFader, 0, 3, 777}}, "output"};
    const K9WindowShots::Shot shot = K9WindowShots::take(listed, {addOn});
    expectPicture(shot);
    EXPECT_EQ(addOn->model, 2);
    EXPECT_EQ(addOn->fader, 777);
    EXPECT_EQ(addOn->shownTab, 1);
    // The tab widget alone is 200 by 100, so these bounds ask for at least 20 more in width and 40
    // more in height.
    EXPECT_GE(shot.size.width(), 220) << "the window with its frame";
    EXPECT_GE(shot.size.height(), 140);
    addOn->Release();
}

TEST(WindowShotsTest, ADialogEditorIsPicturedWhileItRunsAndThenClosed) {
    testApp();
    auto* addOn = new TabbedAddOn;
    addOn->AddRef();
    // Should the dialog not be closed, this ends it and the test fails instead of hanging.
    bool rescued = false;
    QTimer rescue;
    rescue.setSingleShot(true);
    // exec() blocks this function, but its event loop still delivers timers, so the slot can run
    // while the dialog is up.
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            rescued = true;
            dialog->close();
        }
    });
    rescue.start(20000);
    const K9WindowShots::Shot shot =
        K9WindowShots::take({"test_blocking_dialog", TabbedAddOn::kClassId, 2}, {addOn});
    // Closing the dialog from the rescue would also yield Rejected, so the result checked below
    // cannot tell the two apart; only this flag can.
    EXPECT_FALSE(rescued);
    expectPicture(shot);
    EXPECT_EQ(shot.size, QSize(300, 120));
    // Rejected is 0 and the field starts at -1, so this also shows that exec() returned.
    EXPECT_EQ(addOn->dialogResult, QDialog::Rejected);
    addOn->Release();
}

TEST(WindowShotsTest, AMissingTabOrAddOnWritesNothingAndSaysWhy) {
    testApp();
    // The add-on exists here and only the tab is wrong; the note has to name the caption that was
    // looked for.
    const K9WindowShots::Shot noTab =
        K9WindowShots::take({"test_no_tab", "MasterAddOn", 1, -1, {}, "Nowhere"});
    EXPECT_TRUE(noTab.path.isEmpty());
    EXPECT_TRUE(noTab.note.contains(QStringLiteral("Nowhere"))) << noTab.note.toStdString();
    const K9WindowShots::Shot noAddOn = K9WindowShots::take({"test_no_add_on", "NoSuchAddOn", 1});
    EXPECT_TRUE(noAddOn.path.isEmpty());
    EXPECT_FALSE(noAddOn.note.isEmpty());
}

TEST(ScreenshotTest, ShowsTabsOfEitherTabWidgetAndStackedPages) {
    testApp();
    QWidget window;
    auto* ours = new CDWTabWidget(&window);
    // Semicolons separate the captions, giving tabs 0, 1 and 2.
    ours->setTitleString(QStringLiteral("Gate;Comp;EQ"));
    auto* stack = new QStackedWidget(&window);
    for (const char* name : {"first", "second"}) {
        auto* page = new QWidget;
        // A stacked page has no caption, so it is found by its object name.
        page->setObjectName(QString::fromLatin1(name));
        stack->addWidget(page);
    }
    EXPECT_TRUE(K9Screenshot::showTab(&window, QStringLiteral("Gate")));
    EXPECT_EQ(ours->tabId(), 0) << "the first tab, shown although the bar already stood on it";
    EXPECT_TRUE(K9Screenshot::showTab(&window, QStringLiteral("eq")));
    EXPECT_EQ(ours->tabId(), 2);
    EXPECT_TRUE(K9Screenshot::showTab(&window, QStringLiteral("second")));
    // The first page added becomes the current one, so index 1 can only come from the call.
    EXPECT_EQ(stack->currentIndex(), 1);
    EXPECT_FALSE(K9Screenshot::showTab(&window, QStringLiteral("third")));
}

TEST(ScreenshotTest, AModalDialogIsSavedWhileItRunsAndNothingWhenNoneComesUp) {
    testApp();
    int answer = -1;
    const QString path = K9Screenshot::saveModal(
        [&] {
            QMessageBox box(QMessageBox::Question, QStringLiteral("K9RX V3"),
                            QStringLiteral("Save changes to a file ?"),
                            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            // Blocks until the box is closed from within its own event loop; no button is pressed
            // here.
            answer = box.exec();
        },
        QStringLiteral("test_modal_message"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_FALSE(QImage(path).isNull());
    EXPECT_NE(answer, -1) << "the box was closed";
    // An action that opens nothing must return with a null picture rather than wait for a dialog.
    EXPECT_TRUE(K9Screenshot::grabModal([] {}).isNull());
}

TEST(ScreenshotTest, ABoxThatComesUpOverThePicturedOneOrAfterItIsClosedToo) {
    testApp();
    // Should a box stay up, this closes it and the test fails instead of hanging.
    int rescued = 0;
    QTimer rescue;
    // Unlike a single-shot timer this one repeats, because more than one box could be left
    // standing; each one it has to close is counted.
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        if (QWidget* box = QApplication::activeModalWidget()) {
            ++rescued;
            box->close();
        }
    });
    rescue.start(20000);
    for (const bool overThePictured : {true, false}) {
        // Stays -1 if the late box never came up or never ended. The box writes to it by
        // reference, so it must be finished before this pass of the loop ends.
        int late = -1;
        const auto lateBox = [&late] {
            QMessageBox box(QMessageBox::Warning, QStringLiteral("K9RX V3"),
                            QStringLiteral("The console does not respond."));
            late = box.exec();
        };
        const QPixmap picture = K9Screenshot::grabModal([&] {
            QMessageBox first(QMessageBox::Question, QStringLiteral("K9RX V3"),
                              QStringLiteral("Synchronize?"), QMessageBox::Yes | QMessageBox::No);
            // Queued before exec(), the timer fires inside the first box's event loop, so the late
            // box opens on top of it.
            if (overThePictured)
                QTimer::singleShot(0, lateBox);
            first.exec();
            // Queued after the first box has ended, the timer can fire only once the action has
            // returned and events are processed again.
            if (!overThePictured)
                QTimer::singleShot(0, lateBox);
        });
        EXPECT_FALSE(picture.isNull());
        EXPECT_NE(late, -1) << (overThePictured ? "over the pictured box" : "after the action");
    }
    EXPECT_EQ(rescued, 0);
}

} // namespace
