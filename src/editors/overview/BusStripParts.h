// What the bus strips (MATRIX, DCA) build their forms and logic from, the input strips' logic too: a section
// or widget at its place, a switch or a two-frame mark from its image strip, white text on black, a section's
// background, labels fitted to their boxes, the selected-channel openers, the display-only
// equaliser curve and the CUE button that shows only with the selected-channel link.
#pragma once

#include "StripWidgetKit.h"

#include "KGuid.h"

#include <QBrush>
#include <QFont>
#include <QRect>
#include <QString>

#include <initializer_list>

class CEqCurve;
class CHotspotLabel;
class COnOffButton;
class IMemAPI;
class QFrame;
class QWidget;
class StateDisplayWidget;
class TMemProxy;

namespace NSBusStrip {

constexpr int kFontPoints = 8;
using NSStripWidgetKit::kMarkFrames;
using NSStripWidgetKit::kSwitchFrames;
constexpr int kMainView = 1;
constexpr int kAdditionalView = 2;
constexpr int kNameWords = 2; // eight characters

QFont stripFont();
using NSStripWidgetKit::selectedChannelEditor;

using NSStripWidgetKit::mark;
using NSStripWidgetKit::placed;
using NSStripWidgetKit::section;
using NSStripWidgetKit::switchButton;
// White text on a filled background (black unless given).
void whiteText(QWidget* widget, const QColor& background = Qt::black);
using NSStripWidgetKit::setBackground;
// The strip font, made smaller where the longest text would not fit the widget's box.
void fitFont(QWidget* widget, const QString& longest);

// The memory interface a widget is bound through; null before binding.
IMemAPI* boundMemAPI(const TMemProxy* proxy);

// A double-click on the label opens the selected channel's main view, with Control alone its
// additional view, on the proxy's channel plus the offset.
void addChannelOpeners(CHotspotLabel* label, TMemProxy* proxy, int channelOffset);
// The same on a double-click anywhere in each target, for the selected channel number.
void addSectionOpeners(IMemAPI& memAPI, int selectedChannel, std::initializer_list<QWidget*> targets);
// The curve shows the equaliser only; it is edited in the selected-channel editor.
void makeDisplayOnly(CEqCurve* curve);
// CUE shows only while the selected-channel link is on.
void showWithSelectionLink(IMemAPI* memAPI, QWidget* cue);

} // namespace NSBusStrip
