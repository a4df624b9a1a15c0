/*
 * Builds one dark palette from a few fixed colors and hands it out in two ways: apply sets it on a
 * single widget, and applyToApplication makes it the default for the application and its tool
 * tips. Both call palette(), so a color changed there reaches both.
 */
#include "ConsoleLook.h"

#include <QApplication>
#include <QToolTip>
#include <QWidget>

namespace ConsoleLook {

const QColor kWindow(67, 68, 78);
const QColor kCell(32, 35, 40);
const QColor kText(214, 218, 224);
const QColor kDisabledText(120, 122, 128);
const QColor kHighlight(74, 130, 196);
const QColor kHighlightedText(255, 255, 255);

QPalette palette() {
    QPalette pal;
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Only the text roles differ when disabled; backgrounds and highlight stay the same in the
        // three groups.
        const bool disabled = group == QPalette::Disabled;
        const QColor text = disabled ? kDisabledText : kText;
        pal.setColor(group, QPalette::Window, kWindow);
        pal.setColor(group, QPalette::WindowText, text);
        pal.setColor(group, QPalette::Base, kCell);
        pal.setColor(group, QPalette::AlternateBase, kWindow);
        pal.setColor(group, QPalette::Text, text);
        pal.setColor(group, QPalette::Button, kCell);
        pal.setColor(group, QPalette::ButtonText, text);
        pal.setColor(group, QPalette::BrightText, kHighlightedText);
        pal.setColor(group, QPalette::Highlight, kHighlight);
        pal.setColor(group, QPalette::HighlightedText, kHighlightedText);
        pal.setColor(group, QPalette::ToolTipBase, kCell);
        pal.setColor(group, QPalette::ToolTipText, text);
        // The bevel shades derive from kWindow by percentage: its strongest channel, 78, becomes
        // about 117 at lighter(150) and 52 at darker(150).
        pal.setColor(group, QPalette::Light, kWindow.lighter(150));
        pal.setColor(group, QPalette::Midlight, kWindow.lighter(125));
        pal.setColor(group, QPalette::Mid, kWindow.darker(125));
        pal.setColor(group, QPalette::Dark, kWindow.darker(150));
        pal.setColor(group, QPalette::Shadow, Qt::black);
    }
    return pal;
}

void apply(QWidget* popup) {
    if (!popup)
        return;
    popup->setPalette(palette());
    // Without this, a child widget would not fill its own background with the Window color.
    popup->setAutoFillBackground(true);
}

void applyToApplication() {
    const QPalette pal = palette();
    QApplication::setPalette(pal);
    // Tool tips keep a palette of their own in the toolkit.
    QToolTip::setPalette(pal);
}

} // namespace ConsoleLook
