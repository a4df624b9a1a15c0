/*
 * Turns synchronisation addresses into names of places and joins them into a phrase. placeOf finds
 * the run of the element table that holds the address's element, which tells the kind of strip,
 * and words the channel accordingly; an element in no run, or a negative channel, falls back to
 * "other settings". listed calls placeOf for each key, drops repeats and shortens the result.
 * Nothing is kept between calls, so they may come in any order.
 */
#include "TApartPlaces.h"

#include "MemIds.h"
#include "NameVocabularies.h"
#include "SyncTables.h"

#include <QStringList>

#include <algorithm>

namespace {

// Decides how placeOf reads the channel: an index into the identifier table for Input, a library
// kind for Library, and a position counted from 0 for the others.
enum class Strip { Input, Mix, Matrix, Stereo, DCA, Rack, Effect, Library };

// Elements whose channels are one kind of strip, rack or unit, as first and last of a run of
// the element table.
struct Run {
    // Both ends belong to the run, so a single element is written with first equal to last.
    int first;
    int last;
    Strip strip;
};

// placeOf takes the first run that holds the element, so where two runs overlap the earlier one
// decides. A run such as kInputPair to kInputToMatrixPan leans on the numeric order of the elem
// constants: an element inserted between its ends joins the run unasked, while one outside the
// runs is reported as other settings.
constexpr Run kRuns[] = {
    {elem::kSceneFocusRecallIn, elem::kSceneFocusRecallIn, Strip::Input},
    {elem::kSceneFocusRecallMix, elem::kSceneFocusRecallMix, Strip::Mix},
    {elem::kSceneFocusRecallMatrix, elem::kSceneFocusRecallMatrix, Strip::Matrix},
    {elem::kSceneFocusRecallStereo, elem::kSceneFocusRecallStereo, Strip::Stereo},
    {elem::kSceneFocusRecallRack, elem::kSceneFocusRecallRack, Strip::Rack},
    {elem::kSceneFocusRecallDCA, elem::kSceneFocusRecallDCA, Strip::DCA},
    {elem::kMixPair, elem::kMixFromInPanLink, Strip::Mix},
    {elem::kMatrixPair, elem::kMatrixFromInPanLink, Strip::Matrix},
    {elem::kInputPair, elem::kInputToMatrixPan, Strip::Input},
    {elem::kMixPostToStereo, elem::kMixDCA, Strip::Mix},
    {elem::kMatrixFadeTime, elem::kMatrixDCA, Strip::Matrix},
    {elem::kStereoPair, elem::kStereoDCA, Strip::Stereo},
    {elem::kDCAMute, elem::kIconDCA, Strip::DCA},
    {elem::kRackMount, elem::kGEQ, Strip::Rack},
    {elem::kEffect, elem::kEffect, Strip::Effect},
    {elem::kPEQ, elem::kPEQ, Strip::Rack},
    {elem::kRP_Input_Fader, elem::kRP_Input_Fader, Strip::Input},
    {elem::kRP_Mix_Fader, elem::kRP_Mix_Fader, Strip::Mix},
    {elem::kRP_Matrix_Fader, elem::kRP_Matrix_Fader, Strip::Matrix},
    {elem::kRP_Stereo_Fader, elem::kRP_Stereo_Fader, Strip::Stereo},
    {elem::kGroupID_Input, elem::kGroupID_Input, Strip::Input},
    {elem::kGroupID_Mix, elem::kGroupID_Mix, Strip::Mix},
    {elem::kGroupID_Matrix, elem::kGroupID_Matrix, Strip::Matrix},
    {elem::kGroupID_Stereo, elem::kGroupID_Stereo, Strip::Stereo},
    {elem::kNameInputChannel, elem::kIconInputChannel, Strip::Input},
    {elem::kNameMixModule, elem::kNameMixModule, Strip::Mix},
    {elem::kNameMatrixModule, elem::kNameMatrixModule, Strip::Matrix},
    {elem::kNameStereoOutModule, elem::kNameStereoOutModule, Strip::Stereo},
    {elem::kIconMixChannel, elem::kIconMixChannel, Strip::Mix},
    {elem::kIconMatrixChannel, elem::kIconMatrixChannel, Strip::Matrix},
    {elem::kIconStereoChannel, elem::kIconStereoChannel, Strip::Stereo},
    {elem::kSetupRecallSafeIn, elem::kSetupRecallSafeIn, Strip::Input},
    {elem::kSetupRecallSafeMix, elem::kSetupRecallSafeMix, Strip::Mix},
    {elem::kSetupRecallSafeMatrix, elem::kSetupRecallSafeMatrix, Strip::Matrix},
    {elem::kSetupRecallSafeStereo, elem::kSetupRecallSafeStereo, Strip::Stereo},
    {elem::kSetupRecallSafeRack, elem::kSetupRecallSafeRack, Strip::Rack},
    {elem::kSetupRecallSafeDCA, elem::kSetupRecallSafeDCA, Strip::DCA},
    {elem::kMuteSafeInput, elem::kMuteSafeInput, Strip::Input},
    {elem::kMuteSafeMix, elem::kMuteSafeMix, Strip::Mix},
    {elem::kMuteSafeMatrix, elem::kMuteSafeMatrix, Strip::Matrix},
    {elem::kMuteSafeStereo, elem::kMuteSafeStereo, Strip::Stereo},
    {elem::kBackupLibrary, elem::kBackupLibrary, Strip::Library},
    {elem::kBackupEffectLibrary, elem::kBackupEffectLibrary, Strip::Effect},
    {elem::kBackupEffect, elem::kBackupEffect, Strip::Effect},
    {elem::kBackupInputFader, elem::kBackupInputFader, Strip::Input},
    {elem::kBackupMixFader, elem::kBackupMixFader, Strip::Mix},
    {elem::kBackupMatrixFader, elem::kBackupMatrixFader, Strip::Matrix},
    {elem::kBackupStereoFader, elem::kBackupStereoFader, Strip::Stereo},
    {elem::kBackupDCAFader, elem::kBackupDCAFader, Strip::DCA},
    {elem::kBackupInputPan, elem::kBackupInputPan, Strip::Input},
    {elem::kBackupActiveInputOn, elem::kBackupActiveInputOn, Strip::Input},
    {elem::kBackupActiveMixOn, elem::kBackupActiveMixOn, Strip::Mix},
    {elem::kBackupActiveMatrixOn, elem::kBackupActiveMatrixOn, Strip::Matrix},
    {elem::kBackupActiveStereoOn, elem::kBackupActiveStereoOn, Strip::Stereo},
    {elem::kBackupTrackingInputFader, elem::kBackupTrackingInputFader, Strip::Input},
    {elem::kBackupTrackingMixFader, elem::kBackupTrackingMixFader, Strip::Mix},
    {elem::kBackupTrackingMatrixFader, elem::kBackupTrackingMatrixFader, Strip::Matrix},
    {elem::kBackupTrackingStereoFader, elem::kBackupTrackingStereoFader, Strip::Stereo},
    {elem::kBackupTrackingDCAFader, elem::kBackupTrackingDCAFader, Strip::DCA},
    {elem::kInputBits, elem::kInputBits, Strip::Input},
    {elem::kMixBits, elem::kMixBits, Strip::Mix},
    {elem::kMatrixBits, elem::kMatrixBits, Strip::Matrix},
    {elem::kStereoBits, elem::kStereoBits, Strip::Stereo},
};

// The stereo bus's channels: left, right and the mono (centre) bus.
const char* const kStereoChannels[] = {"Stereo L", "Stereo R", "Mono"};

// listed compares finished names, so one shared wording here lets unrelated addresses collapse
// into a single place.
QString otherSettings() {
    return QStringLiteral("other settings");
}

// An input channel as the desk identifies it: "CH n" a mono input, "STnL"/"STnR" a stereo input's side.
QString inputName(int channel) {
    if (channel < 0 || channel >= static_cast<int>(vocab::kChannelIdentifiersCount))
        return otherSettings();
    // The length is given, so the identifier needs no terminator after its four characters. "CH 2"
    // leaves " 2" behind the prefix and becomes "Input 2"; "ST1L" becomes "Stereo Input 1L".
    const QString id = QString::fromLatin1(vocab::kChannelIdentifiers[channel], 4);
    if (id.startsWith(QLatin1String("CH")))
        return QStringLiteral("Input %1").arg(id.mid(2).trimmed());
    return QStringLiteral("Stereo Input %1").arg(id.mid(2).trimmed());
}

} // namespace

QString TApartPlaces::placeOf(TAddress::Key key) {
    const TAddress address = TAddress::of(key);
    const int channel = address.channel;
    const auto run = std::find_if(std::cbegin(kRuns), std::cend(kRuns), [&](const Run& r) {
        return address.element >= r.first && address.element <= r.last;
    });
    // A negative channel has to stop here: the stereo case below checks the upper bound alone, and
    // the numbered cases would print names such as "Mix 0".
    if (run == std::cend(kRuns) || channel < 0)
        return otherSettings();
    // Channels count from 0 and the printed numbers from 1: channel 4 of a mix element reads "Mix
    // 5".
    const QString number = QString::number(channel + 1);
    switch (run->strip) {
    case Strip::Input:
        return inputName(channel);
    case Strip::Mix:
        return QStringLiteral("Mix ") + number;
    case Strip::Matrix:
        return QStringLiteral("Matrix ") + number;
    case Strip::Stereo:
        // Channels 0, 1 and 2 have names of their own; a higher one gets the general wording
        // instead of an index past the array.
        return channel < static_cast<int>(std::size(kStereoChannels))
                   ? QString::fromLatin1(kStereoChannels[channel])
                   : otherSettings();
    case Strip::DCA:
        return QStringLiteral("DCA ") + number;
    case Strip::Rack:
        return QStringLiteral("Rack ") + number;
    case Strip::Effect:
        return QStringLiteral("Effect ") + number;
    case Strip::Library:
        // (A library kind's channel: its title where the library table has one.)
        if (const TCAT_ID_Plus_LibKind* row = NS_SyncTables::findLibInfo(channel))
            return QString::fromLatin1(row->title);
        return QStringLiteral("a library");
    }
    // The cases above all return, so this line serves a value outside the enumeration and keeps
    // the function from ending without a result.
    return otherSettings();
}

QString TApartPlaces::listed(const std::vector<TAddress::Key>& keys, bool more) {
    QStringList names;
    for (TAddress::Key key : keys) {
        const QString name = placeOf(key);
        // Repeats are found by name, not by key: two different settings of the same input both
        // give "Input 2" and are listed once, at the place of the first.
        if (!names.contains(name))
            names.append(name);
    }
    // Without keys the answer is empty even when more is true, because more is looked at
    // afterwards.
    if (names.isEmpty())
        return QString();
    // The number left over must be worked out before names is cut below: five places give shown 3
    // and the tail "2 more". With more set the tail is "others" and the surplus is not counted.
    const int shown = std::min<int>(names.size(), kNamed);
    QString tail;
    if (more)
        tail = QStringLiteral("others");
    else if (names.size() > shown)
        tail = QStringLiteral("%1 more").arg(names.size() - shown);
    names = names.mid(0, shown);
    // No tail yet means that the names all fit, so the last one takes its role: three places leave
    // two in the list and end as "Input 2, Mix 5 and Matrix 1". A single place leaves the list
    // empty and is returned alone, without "and".
    if (tail.isEmpty()) {
        tail = names.takeLast();
        if (names.isEmpty())
            return tail;
    }
    return names.join(QStringLiteral(", ")) + QStringLiteral(" and ") + tail;
}
