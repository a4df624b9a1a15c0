#!/usr/bin/env python3
"""Checks the procedure indexes that the table sources assign to parameters."""

import os
import sys
import unittest

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(ROOT, "tools", "tablegen"))

from model import PROC_LIMITS, Tables  # noqa: E402

# (procedure field, index, element, parameter): one parameter that names each procedure.
NAMED = [
    ("exception", 1, "kWK370", "kWK370Type"), ("exception", 2, "kWK370", "kWK370Gain8"),
    ("exception", 3, "kWK370Host", "kWK370HostID"), ("exception", 4, "kBackupDCAFader", "kFader"),
    ("exception", 5, "kBackupInputPan", "kChannelPan"), ("exception", 6, "kStereoBalance", "kBalance"),
    ("exception", 7, "kSetupCueDCA", "kCueOn"), ("exception", 8, "kSetupCueInput", "kCueOn"),
    ("exception", 9, "kSetupCueKeyIn", "kCueOn"), ("exception", 10, "kSetupCueMatrix", "kCueOn"),
    ("exception", 11, "kSetupCueMix", "kCueOn"), ("exception", 12, "kSetupCueStereo", "kCueOn"),
    ("exception", 13, "kSetupCueDelay", "kDelayTime"), ("exception", 15, "kEffect", "kEffectType"),
    ("exception", 16, "kInputDynamics2", "kDynaThreshold"), ("exception", 17, "kGEQ", "kAvailableBandsR"),
    ("exception", 18, "kGEQ", "kGEQFlatR"), ("exception", 19, "kGEQ", "kGEQGainR31"),
    ("exception", 20, "kGEQ", "kGEQLink"), ("exception", 21, "kSetupGPICalibration", "kGPICalibSelY"),
    ("exception", 22, "kPEQ", "kPEQR8G"), ("exception", 23, "kGroupID_Input", "kGroupID"),
    ("exception", 24, "kSetupCueStackDCA", "kCueOn"), ("exception", 25, "kInputDyna2Pair", "kPair"),
    ("exception", 26, "kInputHA", "kESHPF"), ("exception", 27, "kInputPair", "kPair"),
    ("exception", 28, "kSceneMIDIMessage", "kMIDIMessage"), ("exception", 29, "kMatrixDynaPair", "kPair"),
    ("exception", 30, "kInputToMatrix", "kMatrix8Level"), ("exception", 31, "kMixDynaPair", "kPair"),
    ("exception", 32, "kInputToMix", "kMix16Level"), ("exception", 33, "kMixToStereo", "kMixToStereoPan"),
    ("exception", 34, "kSetupMonitorDefineAssign", "kMonitorDefineAssign"),
    ("exception", 35, "kStereoDynamics", "kDynaThreshold"), ("exception", 36, "kMatrixEQLink", "kLink"),
    ("exception", 37, "kSetupOutPortAttLevel", "kOutPortLevel"), ("exception", 38, "kPatchOutRackSrc", "kRackIn2"),
    ("exception", 39, "kBackupOutTrimLevel", "kOutPortLevel"), ("exception", 40, "kInputPan", "kPanMode"),
    ("exception", 41, "kSetupGlobalPasteFilterOut", "kPasteFilter"),
    ("exception", 42, "kPatchInCascadeCue", "kPatchIn"), ("exception", 43, "kBackupKeySelect", "kKeySelectPreview"),
    ("exception", 44, "kRackMount", "kRackMountType"), ("exception", 45, "kSetupRecallSafeIn", "kRecallSafeMode"),
    ("exception", 46, "kSceneFocusRecallMix", "kFocusRecallMode"),
    ("exception", 47, "kSetupRecallSafeMatrix", "kRecallSafeMode"),
    ("exception", 48, "kSceneFocusRecallStereo", "kFocusRecallMode"), ("exception", 49, "kSetupWK370", "kWK370Port"),
    ("exception", 50, "kSetupOmniDelay", "kDelayGang"), ("exception", 51, "kSetupOmniOutPhase", "kPhase"),
    ("exception", 52, "kInputDirectOut", "kDirectOutLevel"), ("exception", 53, "kStereoDynaPair", "kPair"),
    ("exception", 54, "kSetupSurrBusAssign", "kSurr61BusAssign"),
    ("exception", 55, "kSetupTCEventParams", "kTCEventStartTime"), ("exception", 56, "kUK_UDEF_Keys", "kCurrentKey"),
    ("exception", 57, "kUK_Admin_Power_Users", "kGuestKey"), ("exception", 58, "kUK_UserName_Guest", "kUserName2"),
    ("minmax", 1, "kSetupDIOCascade", "kDIOCascadeInPortSel"), ("minmax", 2, "kSetupDIOCascade", "kDIOCascadeTo"),
    ("minmax", 3, "kBackupLibrary", "kLibClearUndoNum"), ("minmax", 4, "kBackupLibraryExtra", "kCompressStartOffset"),
    ("minmax", 5, "kSetupDateTime", "kDateTime"), ("minmax", 6, "kMixDynamics", "kDynaRelease"),
    ("minmax", 7, "kInputDynamics1", "kDynaType"), ("minmax", 8, "kBackupLibrary", "kLibEditUndoNum"),
    ("minmax", 9, "kEffect", "kEffectParam32"), ("minmax", 10, "kBackupExcludeTrigger", "kTriggerChannel"),
    ("minmax", 11, "kSetupFaderStart", "kFaderStartParam2"), ("minmax", 12, "kSetupSlotParam", "kSlotHighFsFormIn"),
    ("minmax", 13, "kSetupSlotParam", "kSlotHighFsFormOut"), ("minmax", 14, "kSetupGPIInput", "kGPIParam"),
    ("minmax", 15, "kBackupLibrary", "kLibLast"), ("minmax", 16, "kBackupLibraryExtra", "kVariant"),
    ("minmax", 17, "kSetupLocTime422", "kMachineLocTimeFrame"),
    ("minmax", 18, "kBackupPreferenceByteGuest", "kPreference"), ("minmax", 19, "kSetupPreference", "kPreference"),
    ("minmax", 20, "kBackupLibrary", "kLibRecallUndoCh"), ("minmax", 21, "kBackupLibrary", "kLibRecallUndoNum"),
    ("minmax", 22, "kBackupLibrary", "kLibRecallUndoVariant"), ("minmax", 23, "kBackupLibrary", "kLibStoreUndoNum"),
    ("minmax", 24, "kSetupTCEventParams", "kTCEventOffsetTime"), ("minmax", 25, "kBackupUserDefineGuest", "kUdefParam3"),
    ("defaultproc", 1, "kSetupDIOCascade", "kDIOCascadeInPortSel"),
    ("defaultproc", 2, "kBackupLibraryExtra", "kCompressStartOffset"),
    ("defaultproc", 3, "kStereoDynamics", "kDynaAttack"), ("defaultproc", 4, "kEffect", "kEffectParam1"),
    ("defaultproc", 5, "kEffect", "kTitle4"), ("defaultproc", 6, "kEffect", "kEffectType"),
    ("defaultproc", 7, "kIconInputChannel", "kIconID"), ("defaultproc", 8, "kIconMixChannel", "kIconID"),
    ("defaultproc", 9, "kBackupLibrary", "kLibNow"), ("defaultproc", 10, "kSceneMIDIMessage", "kMIDIMessage"),
    ("defaultproc", 11, "kNameInputChannel", "kNameShort2"), ("defaultproc", 12, "kNameMatrixModule", "kNameShort1"),
    ("defaultproc", 13, "kNameMixModule", "kNameShort1"), ("defaultproc", 14, "kNameStereoOutModule", "kNameShort2"),
    ("defaultproc", 15, "kRackMount", "kRackMountType"), ("defaultproc", 16, "kSetupWK370", "kWK370Port"),
    ("defaultproc", 17, "kStereoToMatrix", "kMatrix8On"), ("defaultproc", 18, "kInputToMix", "kMix16On"),
    ("defaultproc", 19, "kBackupLibrary", "kLibEditUndoNum"),
    ("get", 1, "kBackupDCAFader", "kFader"), ("get", 2, "kBackupInputFader", "kFader"),
    ("get", 3, "kBackupInputPan", "kPanMode"), ("get", 4, "kBackupMatrixFader", "kFader"),
    ("get", 5, "kBackupMixFader", "kFader"), ("get", 6, "kBackupStereoFader", "kFader"),
    ("get", 7, "kInputToMatrixPan", "kMatrix0708Pan"), ("get", 8, "kInputToMixPan", "kMix1516Pan"),
    ("get", 9, "kSetupMonitor", "kMonitorOutC"), ("get", 10, "kPatchInInsertStereo", "kPatchIn"),
    ("get", 11, "kMixToMatrix", "kMatrix8Level"), ("get", 12, "kInputToMix", "kMix16Pos"),
    ("get", 13, "kBackupOutTrimParam", "kOutPortTrimInit"), ("get", 14, "kBackupLibrary", "kLibUndoStatus"),
]

# (procedure field, element, parameter): parameters the rules leave alone.
UNNAMED = [
    ("exception", "kInputFader", "kFader"), ("get", "kInputToMix", "kMix15Pos"),
    ("get", "kMixToMatrix", "kMatrix7On"), ("minmax", "kInputDynamics2", "kDynaType"),
    ("defaultproc", "kInputDynamics1", "kDynaFilterQ"), ("exception", "kMixDynamics", "kDynaKnee"),
]


class ProcedureIndexes(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tables = Tables(os.path.join(ROOT, "src", "engine", "data"))
        cls.by_name = {e.name: e for e in cls.tables.elements if e.name}

    def param(self, element, name):
        e = self.by_name[element]
        return e.params[e.param_index(name)]

    def test_each_procedure_is_named_where_the_rules_say(self):
        for field, index, element, name in NAMED:
            with self.subTest(field=field, index=index):
                self.assertEqual(getattr(self.param(element, name), field), index, f"{element}/{name}")

    def test_other_parameters_name_none(self):
        for field, element, name in UNNAMED:
            with self.subTest(field=field, element=element, name=name):
                self.assertEqual(getattr(self.param(element, name), field), 0)

    def test_every_procedure_of_every_table_is_used(self):
        for field in ("exception", "minmax", "defaultproc", "get"):
            used = {getattr(p, field) for e in self.tables.elements for p in e.params}
            expected = set(range(PROC_LIMITS[field] + 1))
            if field == "exception":
                expected.discard(14)  # the rule that accepts every write serves no parameter
            with self.subTest(field=field):
                self.assertEqual(used, expected)

    def test_related_procedures(self):
        cases = [("kWK370CommPort", 1), ("kSetupWK370CommPort", 1), ("kInputEQ", 38), ("kInputFader", 39),
                 ("kBackupSelPressIn", 10), ("kSetupCueStereo", 102), ("kUK_UserLevel", 132), ("kMixFader", 66)]
        for element, index in cases:
            if element not in self.by_name:
                continue
            with self.subTest(element=element):
                self.assertEqual(self.by_name[element].related, index)
        used = {e.related for e in self.tables.elements}
        self.assertEqual(used, set(range(PROC_LIMITS["related"] + 1)))


if __name__ == "__main__":
    unittest.main()
