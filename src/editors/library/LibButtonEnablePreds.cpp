/*
 * Judges the selected entries against the page's current channel and target, and changes nothing.
 * The recall and conflict tests reduce the selection to one entry through onlyEntry and answer
 * false without it, while the store test accepts several. The page is read afresh at each call, so
 * an answer is out of date as soon as the selection, channel or target changes.
 */
#include "LibButtonEnablePreds.h"

#include "LibraryFunctions.h"

#include <QVariant>

namespace {

constexpr int kFirstOutputChannel = 56;
constexpr int kFirstMatrix = 72;
constexpr int kFirstStereo = 80;
constexpr int kLastStereo = 82;

// The one non-null entry, or null when there are none or several.
QObject* onlyEntry(const std::vector<QObject*>& entries) {
    QObject* found = nullptr;
    for (QObject* entry : entries) {
        if (!entry)
            continue;
        if (found)
            return nullptr;
        found = entry;
    }
    return found;
}

// An entry without this property counts as type 0, since an invalid QVariant converts to 0.
int typeOf(const QObject* entry) {
    return entry->property("lib_type").toInt();
}

} // namespace

bool CLibTemplate::RecallButtonEnablePred_DynamicsLibrary::operator()(const std::vector<QObject*>& entries,
                                                                      int) const {
    QObject* entry = onlyEntry(entries);
    if (!entry)
        return false;
    const int type = typeOf(entry);
    // From channel 56 up the target number is not consulted, and types 2 to 5 fit. Below that,
    // target 0 takes types 0 to 3 and another target takes 2, 4, 5 or 6. Type 3 therefore suits
    // target 0 but not target 1, while type 2 suits both.
    if (page()->selectedChannel() >= kFirstOutputChannel)
        return type >= 2 && type <= 5;
    if (page()->storeRecallTargetNo() == 0)
        return type >= 0 && type <= 3;
    return type == 2 || type == 4 || type == 5 || type == 6;
}

bool CLibTemplate::RecallButtonEnablePred_GEQLibrary::operator()(const std::vector<QObject*>& entries,
                                                                 int) const {
    QObject* entry = onlyEntry(entries);
    if (!entry)
        return false;
    // Index 0, or a missing index property, needs just a selected rack; the entry's type is not
    // compared with the mount.
    if (entry->property("lib_index_buffer").toInt() == 0)
        return page()->isSelectedStoreRecallTargetNo();
    const int mount = page()->rackMountType(page()->storeRecallTargetNo());
    // Type 0 needs a rack of mount type 1, and any other type needs mount type 2.
    return mount == (typeOf(entry) == 0 ? 1 : 2);
}

bool CLibTemplate::StoreButtonEnablePred_GEQEffectLibrary::operator()(const std::vector<QObject*>& entries,
                                                                      int) const {
    bool any = false;
    for (QObject* entry : entries)
        any = any || entry;
    return any && page()->isSelectedStoreRecallTargetNo();
}

bool CLibTemplate::RecallButtonEnablePred_EffectLibrary::operator()(const std::vector<QObject*>& entries,
                                                                    int firstEntry) const {
    if (!page()->isSelectedStoreRecallTargetNo())
        return false;
    QObject* entry = onlyEntry(entries);
    if (!entry)
        return false;
    const int target = page()->storeRecallTargetNo();
    // Targets 5 and 7 refuse first entries 19 and 42, which other targets may still take if the
    // entry is not reserved.
    if ((target == 5 || target == 7) && (firstEntry == 19 || firstEntry == 42))
        return false;
    return !LibTemplateHelpers::isEffectReservedLibrary(entry);
}

bool CLibTemplate::ConflictIndicatorVisibilityPred::operator()(const std::vector<QObject*>& entries,
                                                               int) const {
    QObject* entry = onlyEntry(entries);
    const int channel = page()->selectedChannel();
    if (!entry || channel < kFirstOutputChannel || channel > kLastStereo)
        return false;
    // Channels 56 to 71 are kind 0, 72 to 79 kind 1 and 80 to 82 kind 2. On channel 75 an entry of
    // type 0 therefore shows the indicator and one of type 1 does not.
    const int kind = channel < kFirstMatrix ? 0 : (channel < kFirstStereo ? 1 : 2);
    return typeOf(entry) != kind;
}
