/*
 * Keeps a list of texts and, beside it, an optional list of raw values; while mHasMappings is off,
 * a position is its own raw value. removeAt switches the flag on, and the lookups branch on it.
 */
#include "PopupChoices.h"

void PopupChoices::setMappings(const QVector<int>& mappings) {
    mMappings = mappings;
    mHasMappings = true;
}

void PopupChoices::dropMappings() {
    mMappings.clear();
    mHasMappings = false;
}

int PopupChoices::rawOf(int index) const {
    if (!contains(index))
        index = 0;
    if (!mHasMappings)
        return index;
    return index >= 0 && index < mMappings.size() ? mMappings.at(index) : 0;
}

int PopupChoices::rawOfOrNone(int index) const {
    if (!contains(index))
        return -1;
    if (!mHasMappings)
        return index;
    return index < mMappings.size() ? mMappings.at(index) : -1;
}

int PopupChoices::indexOfRaw(int raw) const {
    return mHasMappings ? mMappings.indexOf(raw) : raw;
}

bool PopupChoices::removeAt(int index) {
    if (!contains(index))
        return false;
    if (!mHasMappings) {
        // Three entries first get 0, 1, 2; removing position 1 leaves 0, 2, so the entry now at
        // position 1 still has raw value 2.
        mMappings.resize(mItems.size());
        for (int i = 0; i < mMappings.size(); ++i)
            mMappings[i] = i;
        mHasMappings = true;
    }
    mItems.removeAt(index);
    if (index < mMappings.size())
        mMappings.remove(index);
    return true;
}
