// The numbers of the editor's preferences, named once.
#pragma once

namespace NS_Prefs {

// These numbers are the keys passed to IPrefsQuery::getProperty and setProperty, so two
// preferences must not share one.
constexpr int kDeviceNumber = 0;
constexpr int kConfirmPatch = 5;
constexpr int kConfirmStore = 6;
constexpr int kConfirmRecall = 7;
// IPrefsQuery::getGUID turns the text stored here or under kOutputPortId into a QUuid.
constexpr int kInputPortId = 8;
constexpr int kOutputPortId = 9;
constexpr int kWindowControl = 10;
constexpr int kInputPortName = 11;
constexpr int kOutputPortName = 12;
constexpr int kConfirmPatchSteal = 13;
constexpr int kFastSyncAllowed = 14;
constexpr int kFastSyncChosen = 15;
constexpr int kSyncAllLibraries = 16;
constexpr int kSyncDirection = 17;
constexpr int kLevelMeterMode = 22;
constexpr int kChannelSelectLink = 26;
// The numbering is sparse, jumping here from 26 to 512, so it cannot index a dense array.
constexpr int kAdminPasswordFirst = 512;
constexpr int kAdminPasswordSecond = 513;
constexpr int kModelType = 514;
constexpr int kStageBoxSetup = 515;
constexpr int kDocumentFolder = 1025;

} // namespace NS_Prefs
