/*
 * Holds one number per setting and channel, with a constant table giving each setting's channel
 * count and highest value. Every write goes through setValue, which checks the range and signals
 * only a real change; change adds the signal for a user's edit, and reset writes zeros the same
 * way.
 */
#include "EditorOnlySettings.h"

#include <iterator>

namespace {

struct OnlyInTheEditor {
    int channels;
    int maximum;
};

// By setting, in the order of the enumeration.
constexpr OnlyInTheEditor kOnlyInTheEditor[] = {
    {EditorOnlySettings::kEffectUnits, 1}, // tape deck VU ADJ: off, on
};
static_assert(std::size(kOnlyInTheEditor) == EditorOnlySettings::kSettings, "a row for every setting");

bool isSetting(int setting) {
    return setting >= 0 && setting < EditorOnlySettings::kSettings;
}

} // namespace

EditorOnlySettings::EditorOnlySettings() {
    for (const OnlyInTheEditor& s : kOnlyInTheEditor)
        mValues.append(QVector<int>(s.channels, 0));
}

int EditorOnlySettings::channels(int setting) {
    return isSetting(setting) ? kOnlyInTheEditor[setting].channels : 0;
}

int EditorOnlySettings::maximum(int setting) {
    return isSetting(setting) ? kOnlyInTheEditor[setting].maximum : -1;
}

// channels gives 0 for an unknown setting, so the channel test also rejects a bad setting before
// the array is indexed.
int EditorOnlySettings::value(int setting, int channel) const {
    if (channel < 0 || channel >= channels(setting))
        return 0;
    return mValues[setting][channel];
}

bool EditorOnlySettings::setValue(int setting, int channel, int value) {
    if (channel < 0 || channel >= channels(setting) || value < 0 || value > maximum(setting))
        return false;
    int& stored = mValues[setting][channel];
    if (stored != value) {
        stored = value;
        emit changed(setting, channel, value);
    }
    return true;
}

bool EditorOnlySettings::change(int setting, int channel, int value) {
    // The old value is taken first because setValue overwrites it. Setting 1 over 1 returns true
    // but does not emit changedByUser.
    const int before = this->value(setting, channel);
    if (!setValue(setting, channel, value))
        return false;
    if (value != before)
        emit changedByUser();
    return true;
}

void EditorOnlySettings::reset() {
    for (int s = 0; s < kSettings; ++s)
        for (int ch = 0; ch < channels(s); ++ch)
            setValue(s, ch, 0);
}
