/*
 * Supplies the link dialog's base class with its texts, its link parameter and a plan in which
 * both ends lie in the same rack.
 */
#include "Flex15GEQLinkingIEditorExtensions.h"

Flex15GEQLinkingIEditorExtensions::Flex15GEQLinkingIEditorExtensions(QWidget* parent, const char* name)
    : GEQLinkingExtensions(parent, name, QStringLiteral("FEkGEQ/kGEQLRLink")) {
    setupForm(QStringLiteral("flex15Linking"), QStringLiteral("GEQ LINK"), QStringLiteral("A -> B"),
              QStringLiteral("B -> A"));
    setObjectName(name ? QString::fromLatin1(name) : QString());
}

// The plan names one rack twice: {channel, 0} is side A and {channel, 1} side B.
bool Flex15GEQLinkingIEditorExtensions::planFor(int channel, int, LinkPlan* plan) const {
    *plan = LinkPlan{
        {{channel, 0}, {channel, 1}}, {QStringLiteral("A"), QStringLiteral("B")}, {channel}, {1, 2}, false};
    return true;
}
