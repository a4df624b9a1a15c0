// The Group/Link window over the real memory interface and a simulated console: opening it as its
// menu entries do, and reaching its pages and their grids.
#pragma once

#include "CDWTabWidget.h"
#include "CGrid.h"
#include "ChannelLinkIEditorExtensions.h"
#include "DCAIEditorExtensions.h"
#include "DcaMuteAddOn.h"
#include "DcaMuteIEditorExtensions.h"
#include "EditorsFixture.h"
#include "MuteIEditorExtensions.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStackedWidget>

namespace grouplinktest {

// Sub ids count from 1 and page indexes from 0: kMuteSubId is 2, but its page is page(w, 1).
constexpr int kDcaSubId = 1;
constexpr int kMuteSubId = 2;
constexpr int kLinkSubId = 3;
constexpr int kModel32 = 0;
constexpr int kModel48 = 1;

// The order is startGroupLink(), openGroupLink(), then page(); the input helpers need a grid taken
// from an open page.
class GroupLinkFixture : public editorstest::EditorsFixture {
protected:
    GroupLinkFixture() { keepSession = true; }
    void startGroupLink(int model = kModel48,
                        QStringList pages = {QStringLiteral("DCAAddOn"), QStringLiteral("MuteAddOn"),
                                             QStringLiteral("ChannelLinkAddOn")},
                        std::vector<componenttest::TestAddOn*> standIns = {}) {
        Options options;
        options.extra = standIns;
        options.addOns = QStringList{QStringLiteral("MasterAddOn"), QStringLiteral("SendsOnFaderAddOn"),
                                     QStringLiteral("DcaMuteAddOn")} +
                         pages;
        options.model = model;
        start(options);
    }
    // Opens the window as menu entry subId does and lets the deferred page changes run.
    DcaMuteIEditorExtensions* openGroupLink(int subId) {
        // The cast gives null when nothing opened or another kind of editor did, so callers assert
        // on the result.
        auto* w = dynamic_cast<DcaMuteIEditorExtensions*>(open(DcaMuteAddOn::classId(), subId));
        settle();
        return w;
    }
    static void settle() {
        // Handling one posted event can post another, so a single pass may leave work behind. A
        // chain of more than five rounds is not waited for.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }
    // Gives null for a null window, a missing container or a page not made yet, so one ASSERT
    // covers all three.
    template <class Page> static Page* page(DcaMuteIEditorExtensions* w, int index) {
        QWidget* container = w ? w->pageContainer(index) : nullptr;
        return container ? container->findChild<Page*>() : nullptr;
    }
    static int front(DcaMuteIEditorExtensions* w) { return w->pageStack()->currentIndex(); }

    // Presses and releases the left button on a grid cell.
    static void clickCell(CGrid* grid, int row, int column) {
        QRect cell;
        // The grid takes x first, so column and row swap places against this helper's own
        // arguments.
        grid->index2PixelRect(QPoint(column, row), cell);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            // The button state is the one after the event, so a release reports no button held.
            QMouseEvent event(type, cell.center(), Qt::LeftButton,
                              type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                              Qt::NoModifier);
            QCoreApplication::sendEvent(grid, &event);
        }
    }
    static void moveOver(CGrid* grid, int row, int column) {
        QRect cell;
        grid->index2PixelRect(QPoint(column, row), cell);
        QMouseEvent move(QEvent::MouseMove, cell.center(), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &move);
    }
    // Sends the press alone, with no release.
    static void key(QWidget* widget, int code) {
        QKeyEvent press(QEvent::KeyPress, code, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &press);
    }
};

} // namespace grouplinktest
