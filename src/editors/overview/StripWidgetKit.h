// Small builders the strip forms share: a section frame at its place, a widget at its place, a
// switch from its image strip, a white-text value label, a two-frame mark, a column of group bands,
// and a section's background brush.
#pragma once

#include "KGuid.h"

#include <QBrush>
#include <QColor>
#include <QRect>
#include <QString>

class COnOffButton;
class IMemAPI;
class CLabelDisplay;
class QFrame;
class QWidget;
class StateDisplayBit;
class StateDisplayWidget;

namespace NSStripWidgetKit {

constexpr int kSwitchFrames = 3;
constexpr int kMarkFrames = 2;
constexpr int kBands = 8;

QFrame* section(QWidget* parent, const char* name, const QRect& place);

// The name goes to the constructor: widgets that share their images key them by it.
template <class W> W* placed(QWidget* parent, const char* name, const QRect& place) {
    auto* w = new W(parent, name);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(place);
    return w;
}

// The name is set after construction: the widget keeps its own images, shared with no same-named
// widget of another window.
template <class W> W* placedAlone(QWidget* parent, const char* name, const QRect& place) {
    auto* w = new W(parent, nullptr);
    w->setObjectName(QString::fromLatin1(name));
    w->setGeometry(place);
    return w;
}

// A switch with no focus and no text of its own.
COnOffButton* switchButton(QWidget* parent, const char* name, const QRect& place, const QString& image);
void whiteText(QWidget* widget);
// Text in the colour on a filled background.
void colourText(QWidget* widget, const QColor& text, const QColor& background);
CLabelDisplay* valueLabel(QWidget* parent, const char* name, const QRect& place, const QFont& font);
StateDisplayWidget* mark(QWidget* parent, const char* name, const QRect& place, const QString& image);
StateDisplayBit* bandColumn(QWidget* parent, const char* name, const QRect& place, const QString& on,
                            const QString& off, int bands = kBands);
// The section's background, filled automatically.
void setBackground(QWidget* section, const QBrush& brush);
// The class identifier of the selected-channel editor.
K_GUID selectedChannelEditor();
// A double-click on the target opens the selected-channel editor on the channel: the main view
// without modifiers, the additional view with Control alone.
void openSelectedChannelOnDoubleClick(QWidget* target, IMemAPI& memAPI, int channel);
// Presses, releases and moves no longer reach the target (double-clicks still do).
void ignoreMouse(QWidget* target);

} // namespace NSStripWidgetKit
