/*
 * Creates child widgets at fixed places and sets their images, palettes and event filters, so that
 * the strip forms need not repeat those steps. The builders made with placed hand the widget's
 * name to its constructor, then load the images and set the frame count that divides them. The
 * palette functions work on a copy of the widget's palette and set it back. The mouse functions
 * only install event filters, so they add to filters the target already has. Functions that take
 * an existing section or target return quietly on null, while the text colour functions need a
 * real widget.
 */
#include "StripWidgetKit.h"

#include "AddOnClassId.h"
#include "CLabelDisplay.h"
#include "COnOffButton.h"
#include "IgnoreEventFilter.h"
#include "KGuidConversion.h"
#include "OpenEditorEventFilter.h"
#include "PixmapUtilities.h"
#include "StateDisplayBit.h"
#include "StateDisplayWidget.h"

#include <QFrame>
#include <QPalette>

#include <utility>

namespace NSStripWidgetKit {

QFrame* section(QWidget* parent, const char* name, const QRect& place) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setGeometry(place);
    frame->setFrameShape(QFrame::NoFrame);
    frame->setFrameShadow(QFrame::Plain);
    frame->setLineWidth(0);
    return frame;
}

COnOffButton* switchButton(QWidget* parent, const char* name, const QRect& place, const QString& image) {
    auto* b = placed<COnOffButton>(parent, name, place);
    // The geometry alone could still be changed by a layout or a resize; the fixed size keeps the
    // button at the size of its place.
    b->setFixedSize(place.size());
    b->setCombinedImage(NS_Utilities::loadPixmap(image));
    b->setnSubImages(kSwitchFrames);
    b->setFocusPolicy(Qt::NoFocus);
    b->setText(QString());
    return b;
}

void whiteText(QWidget* widget) {
    QPalette palette = widget->palette();
    // Which role a widget draws its text with depends on its kind, so all three are set. Without a
    // colour group, setColor covers the active, inactive and disabled states alike.
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, Qt::white);
    widget->setPalette(palette);
}

void colourText(QWidget* widget, const QColor& text, const QColor& background) {
    QPalette palette = widget->palette();
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(role, text);
    // Plain widgets paint their background from Window and input fields from Base. Setting both
    // lets one call serve either kind.
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    widget->setPalette(palette);
    // Qt leaves a child widget's background unpainted by default, so the Window colour would not
    // show without this.
    widget->setAutoFillBackground(true);
}

CLabelDisplay* valueLabel(QWidget* parent, const char* name, const QRect& place, const QFont& font) {
    auto* label = placed<CLabelDisplay>(parent, name, place);
    label->setFont(font);
    whiteText(label);
    return label;
}

StateDisplayWidget* mark(QWidget* parent, const char* name, const QRect& place, const QString& image) {
    auto* m = placed<StateDisplayWidget>(parent, name, place);
    m->setCombinedImage(NS_Utilities::loadPixmap(image));
    m->setnSubImages(kMarkFrames);
    return m;
}

StateDisplayBit* bandColumn(QWidget* parent, const char* name, const QRect& place, const QString& on,
                            const QString& off, int bands) {
    auto* column = placed<StateDisplayBit>(parent, name, place);
    column->setCombinedOnImage(NS_Utilities::loadPixmap(on));
    column->setCombinedOffImage(NS_Utilities::loadPixmap(off));
    // The band count divides the on image and the off image alike, so both need the same number of
    // bands.
    column->setnSubImages(bands);
    column->setMultiMode(true);
    return column;
}

void setBackground(QWidget* section, const QBrush& brush) {
    if (!section)
        return;
    QPalette palette = section->palette();
    palette.setBrush(QPalette::Window, brush);
    section->setPalette(palette);
    section->setAutoFillBackground(true);
}

K_GUID selectedChannelEditor() {
    return toKGuid(NS_AddOnClassId::classIdOf("selectedChannelAddOn"));
}

void openSelectedChannelOnDoubleClick(QWidget* target, IMemAPI& memAPI, int channel) {
    if (!target)
        return;
    constexpr int kSelChMainView = 1;
    constexpr int kSelChAdditionalView = 2;
    // This is the same class identifier that selectedChannelEditor() returns; a change to the
    // add-on's name has to reach both places.
    const K_GUID editor = toKGuid(NS_AddOnClassId::classIdOf("selectedChannelAddOn"));
    // One filter per view, each with its own modifier value. A second call on the same target
    // installs two more filters, so call this once per target.
    for (const auto& view : {std::make_pair(kSelChMainView, int(Qt::NoModifier)),
                             std::make_pair(kSelChAdditionalView, int(Qt::ControlModifier))})
        target->installEventFilter(new OpenEditorEventFilter(target, memAPI, channel, editor, view.first,
                                                             QEvent::MouseButtonDblClick, view.second));
}

void ignoreMouse(QWidget* target) {
    if (!target)
        return;
    auto* ignore = new IgnoreEventFilter(target);
    // MouseButtonDblClick is left out on purpose of the list's rule: a target can also carry the
    // filters of openSelectedChannelOnDoubleClick and still open the editor.
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseMove})
        ignore->addIgnoringEventType(type);
    target->installEventFilter(ignore);
}

} // namespace NSStripWidgetKit
