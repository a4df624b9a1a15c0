/*
 * Free helpers that strips call while they build and bind their widgets. Fonts and colours need
 * only the widget, while the section openers and the CUE state need a memory interface, which
 * boundMemAPI yields once a proxy has been bound. The helpers keep no state of their own.
 */
#include "BusStripParts.h"

#include "AddOnClassId.h"
#include "CEqCurve.h"
#include "CHotspotLabel.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "EditorOpener.h"
#include "FittedFont.h"
#include "IMemAPI.h"
#include "IgnoreEventFilter.h"
#include "KGuidConversion.h"
#include "OpenEditorEventFilter.h"
#include "PixmapUtilities.h"
#include "StateDisplayWidget.h"
#include "TMemProxy.h"
#include "Ui_CLayerChannel.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>

namespace NSBusStrip {

QFont stripFont() {
    QFont font(NSLayerChannel::stripFontFamily());
    font.setPointSize(kFontPoints);
    return font;
}

void whiteText(QWidget* widget, const QColor& background) {
    NSStripWidgetKit::colourText(widget, Qt::white, background);
}

void fitFont(QWidget* widget, const QString& longest) {
    // A whole line, not only the ink, must fit: the labels centre their line in a small box.
    const QSize room = widget->size() - QSize(2, 0);
    QFont fitted = FittedFont::fit(stripFont(), longest, room);
    // Starts at the size FittedFont chose and steps down one pixel at a time until both line
    // height and text width fit. The minimum size itself is accepted without a test, so a very
    // small box can still clip its text.
    for (int pixels = QFontInfo(fitted).pixelSize(); pixels > FittedFont::kMinimumPixels; --pixels) {
        const QFontMetrics metrics(fitted);
        if (metrics.height() <= widget->height() && metrics.horizontalAdvance(longest) <= room.width())
            break;
        fitted.setPixelSize(pixels - 1);
    }
    // QWidget::setFont is not virtual, so a setFont declared by CLabelDisplay itself is reached
    // only through its own type.
    if (auto* label = qobject_cast<CLabelDisplay*>(widget))
        label->setFont(fitted);
    else
        widget->setFont(fitted);
}

IMemAPI* boundMemAPI(const TMemProxy* proxy) {
    // A negative channel counts as unbound, even if the proxy already holds an interface.
    return proxy && proxy->channel >= 0 ? proxy->mMemAPI : nullptr;
}

void addChannelOpeners(CHotspotLabel* label, TMemProxy* proxy, int channelOffset) {
    const K_GUID editor = selectedChannelEditor();
    new EditorOpener(label, proxy, editor, kAdditionalView, int(Qt::ControlModifier), channelOffset);
    new EditorOpener(label, proxy, editor, kMainView, int(Qt::NoModifier), channelOffset);
}

void addSectionOpeners(IMemAPI& memAPI, int selectedChannel, std::initializer_list<QWidget*> targets) {
    const K_GUID editor = selectedChannelEditor();
    for (QWidget* target : targets) {
        // Each target gets two filters, one for each view, told apart by the modifier key they are
        // given.
        for (const auto& view : {std::make_pair(kMainView, int(Qt::NoModifier)),
                                 std::make_pair(kAdditionalView, int(Qt::ControlModifier))})
            target->installEventFilter(new OpenEditorEventFilter(target, memAPI, selectedChannel, editor,
                                                                 view.first, QEvent::MouseButtonDblClick,
                                                                 view.second));
    }
}

// Double-clicks are not in the list, so this filter does not stop them from opening the editor.
void makeDisplayOnly(CEqCurve* curve) {
    auto* ignore = new IgnoreEventFilter(curve);
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseMove})
        ignore->addIgnoringEventType(type);
    curve->installEventFilter(ignore);
}

// A null interface, or one without the extended interface, hides the button.
void showWithSelectionLink(IMemAPI* memAPI, QWidget* cue) {
    IMemAPIxtnd* extended = memAPI ? memAPI->MAPI_xtndInterface(nullptr) : nullptr;
    cue->setVisible(extended && extended->MAPI_isSelChLink(nullptr));
}

} // namespace NSBusStrip
