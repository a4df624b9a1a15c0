// Which widgets of the Effect Editor stand for a display item of the effect parameter engine.
#include "EFFECT.h"

namespace {

// Both ends of the range are included. A null valueLabel marks a group without a value label.
struct ItemGroup {
    int first;
    int last;
    const char* group;
    const char* valueLabel;
};

// Items 64 and above; the knob items 0 to 63 are numbered.
const ItemGroup kGroups[] = {
    {64, 64, "dial_group_mixBalance", "parm_disp_mixBalance"},
    {65, 65, "dial_group_bypassButton", nullptr},
    {66, 66, "dial_group_tempo", "parm_disp_tempo"},
    {69, 71, "dial_group_plyRec", nullptr},
    {73, 78, "dial_group_rev51", nullptr},
    {79, 80, "dial_group_trigger", nullptr},
    {81, 83, "dial_group_solo", nullptr},
    {84, 84, "dial_group_GR", nullptr},
    {85, 85, "dial_group_GR_51", nullptr},
    {86, 88, "dial_group_TONE9", nullptr},
    {90, 90, "dial_group_GR_ST", nullptr},
    {91, 91, "dial_group_GR_DUAL", nullptr},
};

// Must stay equal to the first item of kGroups, or items would be caught by the wrong branch.
constexpr int kKnobItems = 64;

} // namespace

// All three results are always written, with "void" for whatever the item lacks. Item 70 gives
// dial_group_plyRec and two "void" labels; negative items and gaps such as 72 give three.
void getEffectParamString(int item, QString& group, QString& nameLabel, QString& valueLabel) {
    const QString none = QStringLiteral("void");
    group = none;
    nameLabel = none;
    valueLabel = none;
    if (item >= 0 && item < kKnobItems) {
        group = QStringLiteral("dial_group_%1").arg(item + 1);
        nameLabel = QStringLiteral("parm_name_%1").arg(item + 1);
        valueLabel = QStringLiteral("parm_disp_%1").arg(item + 1);
        return;
    }
    for (const ItemGroup& g : kGroups) {
        if (item < g.first || item > g.last)
            continue;
        group = QString::fromLatin1(g.group);
        // Converting a null pointer would replace "void" with a null string.
        if (g.valueLabel)
            valueLabel = QString::fromLatin1(g.valueLabel);
        // The ranges don't overlap, so the first match is the only one.
        return;
    }
}
