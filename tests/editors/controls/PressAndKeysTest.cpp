// The value controls of the windows as a user meets them, on the simulated console, online:
// - a press and release without a move changes nothing in the memory, whatever the control
//   (fader, knob, text slider, send bar, pan pad, equaliser handle) and wherever on it the press
//   lands;
// - the keys of a fader go the way the fader's handle goes: Up and Page Up raise it, Down and
//   Page Down lower it, Home takes it to the top and End to the bottom.
#include "CAuxChild.h"
#include "CCompositeAux.h"
#include "CDial.h"
#include "CEqCurve.h"
#include "CFader.h"
#include "CMixerMemory.h"
#include "CSurround.h"
#include "CTextSlider.h"
#include "EditorsFixture.h"
#include "GEQAddOn.h"
#include "GEQIEditorExtensions.h"
#include "MemoryGlobal.h"
#include "ToralIMemAPI.h"
#include "WholeMemoryImage.h"

#include <QPointer>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using editorstest::EditorsFixture;
using editorstest::waitUntil;

class PressAndKeysTest : public EditorsFixture {
protected:
    PressAndKeysTest() { keepSession = true; }

    void SetUp() override {
        EditorsFixture::SetUp();
        Options options;
        options.addOns << QStringLiteral("LayerAddOn") << QStringLiteral("selectedChannelAddOn")
                       << QStringLiteral("GEQAddOn") << QStringLiteral("OutputPortAddOn");
        start(options);
        goOnline();
        settle();
    }

    static void settle() {
        for (int i = 0; i < 10; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QByteArray editorImage() const { return editorstest::wholeMemoryImage(api); }
    QByteArray consoleImage() const {
        return console ? editorstest::wholeMemoryImage(console->memory()) : QByteArray();
    }

    // The window of an add-on, opened as the window server opens it (a model reported late may
    // reopen it: the one open after that).
    QWidget* openWindow(const char* addOn, int subId = 1) {
        const QUuid clsid = classIdOf(QString::fromLatin1(addOn));
        QPointer<QWidget> first = open(clsid, subId);
        settle();
        if (first)
            return first.data();
        return open(clsid, subId);
    }
    // The 31-band equaliser window on rack 1, which holds a 31-band equaliser.
    GEQIEditorExtensions* openGEQ() {
        set(elem::kRackMount, param::kRackMount::kRackMountType, 0, 1);
        settle();
        auto* w = dynamic_cast<GEQIEditorExtensions*>(openWindow("GEQAddOn", 1));
        if (!w)
            return nullptr;
        w->setChannel(0);
        QPointer<GEQ> guard(w);
        waitUntil([guard] {
            return !guard || (guard->pendingUnitChanges() == 0 && guard->pendingFaderRefreshes() == 0);
        });
        return guard ? w : nullptr;
    }

    static void click(QWidget* w, QPoint at, Qt::MouseButton button = Qt::LeftButton) {
        QTest::mousePress(w, button, Qt::NoModifier, at);
        QTest::mouseRelease(w, button, Qt::NoModifier, at);
        settle();
    }

    static bool usable(const QWidget* w) { return w->isVisible() && w->isEnabled(); }
};

// Every control of the windows, pressed and released where a user would press it; each control
// kind counts the controls it met, so that a kind no window shows cannot pass unnoticed.
TEST_F(PressAndKeysTest, APressAndReleaseWithoutAMoveChangesNothing) {
    std::vector<QWidget*> windows{openWindow("LayerAddOn", 1), openWindow("selectedChannelAddOn", 1),
                                  openWindow("OutputPortAddOn", 1)};
    windows.push_back(openGEQ());
    settle();
    std::map<std::string, int> met;
    int handlesPicked = 0;

    // The points a user presses on each kind of control.
    struct Kind {
        const char* name;
        std::function<bool(QWidget*)> is;
        std::function<void(QWidget*)> press;
    };
    const std::vector<Kind> kinds = {
        {"fader", [](QWidget* w) { return dynamic_cast<CFader*>(w) != nullptr; },
         [](QWidget* w) {
             auto* f = static_cast<CFader*>(w);
             // On the handle away from its centre, and (middle button) beside it.
             const QRect handle = f->sliderRect();
             click(f, handle.topLeft() + QPoint(handle.width() / 2, handle.height() / 3));
             click(f, handle.topLeft() + QPoint(handle.width() / 2, handle.height() - 1));
             const QPoint beside = handle.top() > f->height() / 2
                                       ? QPoint(handle.width() / 2, 1)
                                       : QPoint(handle.width() / 2, f->height() - 2);
             click(f, beside, Qt::MiddleButton);
         }},
        {"knob", [](QWidget* w) { return dynamic_cast<CDial*>(w) != nullptr; },
         [](QWidget* w) {
             click(w, QPoint(w->width() * 3 / 4, w->height() / 4));
             click(w, QPoint(w->width() / 2, w->height() / 2));
         }},
        {"text slider", [](QWidget* w) { return dynamic_cast<CTextSlider*>(w) != nullptr; },
         [](QWidget* w) {
             click(w, QPoint(w->width() / 2, w->height() / 4));
             click(w, QPoint(w->width() / 2, w->height() * 3 / 4));
         }},
        {"send bar", [](QWidget* w) { return dynamic_cast<CCompositeAux*>(w) != nullptr; },
         [](QWidget* w) {
             for (CAuxChild* send : w->findChildren<CAuxChild*>())
                 if (!send->isHidden() && !send->rect().isEmpty())
                     for (int part : {1, 2})
                         click(w, QPoint(send->rect().left() + send->rect().width() * part / 3,
                                         send->rect().center().y()));
         }},
        {"pan pad", [](QWidget* w) { return dynamic_cast<CSurround*>(w) != nullptr; },
         [](QWidget* w) {
             for (int y = 1; y < w->height(); y += 3)
                 for (int x = 1; x < w->width(); x += 3) {
                     QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                     QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                 }
             settle();
         }},
        {"equaliser handle", [](QWidget* w) { return dynamic_cast<CEqCurve*>(w) != nullptr; },
         [&handlesPicked](QWidget* w) {
             auto* curve = static_cast<CEqCurve*>(w);
             for (int y = 1; y < w->height(); y += 4)
                 for (int x = 1; x < w->width(); x += 4) {
                     QTest::mousePress(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                     handlesPicked += curve->selectedBand() >= 0;
                     QTest::mouseRelease(w, Qt::LeftButton, Qt::NoModifier, QPoint(x, y));
                 }
             settle();
         }},
    };

    // A control of one window bound to the same parameter on another channel (the strips of an
    // overview window) behaves alike: one stands for all.
    QSet<QString> seen;
    for (QWidget* window : windows) {
        ASSERT_NE(window, nullptr);
        const QString windowName = QString::fromLatin1(window->metaObject()->className());
        for (QWidget* w : window->findChildren<QWidget*>()) {
            if (!usable(w))
                continue;
            if (auto* proxy = dynamic_cast<TMemProxy*>(w)) {
                const QString key = QStringLiteral("%1 %2 %3/%4")
                                        .arg(windowName, QString::fromLatin1(w->metaObject()->className()))
                                        .arg(proxy->element)
                                        .arg(proxy->param);
                if (seen.contains(key))
                    continue;
                seen.insert(key);
            }
            for (const Kind& kind : kinds) {
                if (!kind.is(w))
                    continue;
                const QByteArray memory = editorImage(), consoleMemory = consoleImage();
                kind.press(w);
                console->waitUntilIdle();
                ++met[kind.name];
                EXPECT_EQ(editorstest::firstDifference(memory, editorImage()), -1)
                    << kind.name << " " << w->objectName().toStdString() << " in "
                    << windowName.toStdString();
                EXPECT_EQ(editorstest::firstDifference(consoleMemory, consoleImage()), -1)
                    << "console: " << kind.name << " " << w->objectName().toStdString() << " in "
                    << windowName.toStdString();
            }
        }
    }
    for (const Kind& kind : kinds)
        if (std::string(kind.name) != "pan pad") { // shown only for surround buses
            EXPECT_GT(met[kind.name], 0) << kind.name;
        }
    EXPECT_GT(handlesPicked, 0) << "no press reached an equaliser handle";
}

// Keys × the faders of the windows: the value moves the way the key names, and the handle with it.
TEST_F(PressAndKeysTest, FaderKeysGoTheWayTheHandleGoes) {
    auto* layer = openWindow("LayerAddOn", 1);
    auto* selected = openWindow("selectedChannelAddOn", 1);
    auto* geq = openGEQ();
    ASSERT_TRUE(layer && selected && geq);
    auto firstFader = [](QWidget* window, short element) -> CFader* {
        for (CFader* f : window->findChildren<CFader*>())
            if (f->isVisible() && f->element == element)
                return f;
        return nullptr;
    };
    struct Fader {
        const char* name;
        CFader* fader;
        int line; // the step the memory keeps for a single step up or down
    };
    const Fader faders[] = {{"CH 1-16 strip", firstFader(layer, elem::kInputFader), 1},
                            {"Selected Channel", firstFader(selected, elem::kInputFader), 1},
                            {"GEQ band", geq->faders().value(10), 5}}; // a 0.5 dB grid
    enum Expect { kLineUp, kLineDown, kPageUp, kPageDown, kTop, kBottom };
    struct Key {
        const char* name;
        Qt::Key key;
        Expect expect;
    };
    const Key keys[] = {{"Up", Qt::Key_Up, kLineUp},       {"Down", Qt::Key_Down, kLineDown},
                        {"PgUp", Qt::Key_PageUp, kPageUp}, {"PgDn", Qt::Key_PageDown, kPageDown},
                        {"Home", Qt::Key_Home, kTop},      {"End", Qt::Key_End, kBottom}};
    for (const Fader& f : faders) {
        ASSERT_NE(f.fader, nullptr) << f.name;
        CFader* fader = f.fader;
        const int middle = fader->minimum() + (fader->maximum() - fader->minimum()) / 2;
        for (const Key& k : keys) {
            set(fader->element, fader->param, fader->channel, middle);
            settle();
            ASSERT_EQ(fader->value(), middle) << f.name;
            const int handle = fader->handlePosition();
            fader->setFocus();
            QTest::keyClick(fader, k.key);
            settle();
            int expected = middle;
            switch (k.expect) {
            case kLineUp:
                expected = middle + f.line;
                break;
            case kLineDown:
                expected = middle - f.line;
                break;
            case kPageUp:
                expected = middle + fader->pageStep();
                break;
            case kPageDown:
                expected = middle - fader->pageStep();
                break;
            case kTop:
                expected = fader->maximum();
                break;
            case kBottom:
                expected = fader->minimum();
                break;
            }
            const std::string what = std::string(f.name) + " " + k.name;
            EXPECT_EQ(fader->value(), expected) << what;
            EXPECT_EQ(get(fader->element, fader->param, fader->channel), expected) << what;
            // A step may stay within the handle's pixel; it never moves the handle the other way.
            const bool raises = k.expect == kLineUp || k.expect == kPageUp || k.expect == kTop;
            if (k.expect == kTop)
                EXPECT_EQ(fader->handlePosition(), 0) << what;
            else if (k.expect == kBottom)
                EXPECT_EQ(fader->handlePosition(), fader->available()) << what;
            else if (raises)
                EXPECT_LE(fader->handlePosition(), handle) << what << ": the handle goes up";
            else
                EXPECT_GE(fader->handlePosition(), handle) << what << ": the handle goes down";
        }
    }
}

} // namespace
