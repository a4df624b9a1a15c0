// The choices of a selection button: their texts by position and, once entries have been removed,
// the raw value each remaining position stands for.
#pragma once

#include <QStringList>
#include <QVector>

class PopupChoices {
public:
    const QStringList& items() const { return mItems; }
    int count() const { return mItems.size(); }
    bool contains(int index) const { return index >= 0 && index < mItems.size(); }
    // Replaces the texts; the raw values stay as they are.
    void setItems(const QStringList& items) { mItems = items; }

    bool hasMappings() const { return mHasMappings; }
    const QVector<int>& mappings() const { return mMappings; }
    void setMappings(const QVector<int>& mappings);
    // Raw value = position again.
    void dropMappings();

    // The raw value of a position; a position outside the list counts as position 0.
    int rawOf(int index) const;
    // The raw value of a position when it has one; -1 outside the list (or the mappings).
    int rawOfOrNone(int index) const;
    // The first position that stands for raw: through the mappings (-1 when none does), else raw
    // itself, in the list or not.
    int indexOfRaw(int raw) const;
    // Removes the entry at index together with its raw value; false outside the list. The first
    // removal fixes the raw values of all entries, so that the others keep theirs.
    bool removeAt(int index);

private:
    QStringList mItems;
    QVector<int> mMappings;
    bool mHasMappings = false;
};
