// Small setup rules: titles and comments, sampling rate, date, time-code events, cascade, remote, output
// trims, triggers, operation lock and scene fade times.
#include "CElement.h"
#include "MemResult.h"
#include "RelatedProcs.h"
#include "RelatedTables.h"
#include "RelatedTools.h"

#include <algorithm>

using namespace related;

namespace {

// Brings a stored value into the parameter's current range; true when it had to move.
bool BringIntoRange(CElement** el, uint32_t element, uint32_t ch, uint32_t param, uint32_t mask, bool full) {
    // The limits are read at the time of the call, so a value that decides them must already be
    // stored. A stored 5 with limits 0 to 3 becomes 3.
    const int32_t v = Get(el, element, ch, param);
    const int32_t r = std::clamp(v, Min(el, element, ch, param), Max(el, element, ch, param));
    if (r == v)
        return false;
    if (full)
        FullWrite(el, element, ch, param, r, mask);
    else
        Set(el, element, ch, param, r, mask);
    return true;
}

} // namespace

bool BackupPanelProc(CElement**, ElemParamRec*, uint32_t) {
    return true;
}
bool ModelNameProc(CElement**, ElemParamRec*, uint32_t) {
    return true;
}
bool SetupDIOCascadeIOProc(CElement**, ElemParamRec*, uint32_t) {
    return true;
}

bool CommentTitleProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // The words of one text travel together.
    const uint32_t n = Params(el, rec->element);
    // Nothing is rewritten: the other words are only marked dirty, so a change to one word makes
    // the whole text go out.
    for (uint32_t k = 0; k < n; ++k)
        if (k != rec->param)
            MarkDirty(el, rec->element, rec->channel, k, mask);
    return true;
}

bool EditTitleProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // Flags the title of the library with this channel number as edited, whichever word of it
    // changed.
    Set(el, elem::kBackupLibrary, rec->channel, param::kBackupLibrary::kLibEditTitleFlag, 1, mask);
    return CommentTitleProc(el, rec, mask);
}

bool ExcludeTriggerProc(CElement**, ElemParamRec* rec, uint32_t) {
    // Whatever value was asked for, the record leaves here with 0.
    rec->value = 0;
    return true;
}

bool CurrentFsProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // The new rate has to be stored first, because BringIntoRange reads the slot formats' limits
    // afresh for every slot.
    SetSelf(el, *rec, mask);
    if (rec->param != param::kBackupCurrentFs::kCurrentFs)
        return true;
    const uint32_t n = Channels(el, elem::kSetupSlotParam);
    for (uint32_t ch = 0; ch < n; ++ch)
        for (uint32_t k :
             {param::kSetupSlotParam::kSlotHighFsFormIn, param::kSetupSlotParam::kSlotHighFsFormOut})
            BringIntoRange(el, elem::kSetupSlotParam, ch, k, mask, false);
    return true;
}

bool DateTimeProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    constexpr uint32_t kYear = 0, kMonth = 1, kDay = 2;
    // Months count from 0, so February is 1, and the year is stored as an offset from 2000.
    constexpr int32_t kFebruary = 1, kFirstYear = 2000;
    // Year, month and day are channels of one element. Only a new year or month can shorten the
    // month under a stored day, so other channels pass.
    if (rec->channel != kYear && rec->channel != kMonth)
        return true;
    // The record is not stored yet, so the field being changed comes from the record and the other
    // one from memory.
    const int32_t year =
        kFirstYear + (rec->channel == kYear ? rec->value : Get(el, rec->element, kYear, rec->param));
    const int32_t month = rec->channel == kMonth ? rec->value : Get(el, rec->element, kMonth, rec->param);
    if (month < 0 || static_cast<std::size_t>(month) >= kMonthLastDayCount)
        return true;
    // The offset 24 gives 2024, a leap year; 100 gives 2100, which divides by 100 but not by 400
    // and is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int32_t last = (leap && month == kFebruary) ? kLeapFebruaryLastDay : kMonthLastDay[month];
    // The day is only ever lowered: going to a shorter month and back does not restore it.
    if (Get(el, rec->element, kDay, rec->param) > last)
        Set(el, rec->element, kDay, rec->param, last, mask);
    return true;
}

bool GPIInProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    if (rec->param == param::kSetupGPIInput::kGPIFunc)
        Set(el, rec->element, rec->channel, param::kSetupGPIInput::kGPIParam, 0, mask);
    return true;
}

bool OperationLockProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    // The two words of each password are sent together.
    if (rec->param <= param::kBackupOperationLock::kConsolePassword2)
        MarkDirty(el, rec->element, rec->channel, rec->param ^ 1u, mask);
    return true;
}

bool OutPortTrimProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kBackupOutTrimParam;
    if (rec->param != p::kOutPortTrimInit || rec->value != 1)
        return true;
    {
        // The scope is set to false only while the trims are cleared, and ends before the switch
        // is marked.
        RecallingScope notRecalling(el, false);
        const uint32_t n = Channels(el, elem::kBackupOutTrimLevel),
                       params = Params(el, elem::kBackupOutTrimLevel);
        for (uint32_t ch = 0; ch < n; ++ch)
            for (uint32_t k = 0; k < params; ++k)
                Set(el, elem::kBackupOutTrimLevel, ch, k, 0, mask);
    }
    MarkDirty(el, rec->element, rec->channel, rec->param, kMomentaryMask);
    // As with mix-minus, the switch falls back to 0 so that it can be used again.
    rec->value = 0;
    return false;
}

// Neither the value nor the parameter of the record matters: any write puts the whole element back
// to its defaults.
bool RemoteFuncProc(CElement** el, ElemParamRec*, uint32_t mask) {
    const uint32_t n = Channels(el, elem::kSetupLocTime422), params = Params(el, elem::kSetupLocTime422);
    for (uint32_t ch = 0; ch < n; ++ch)
        for (uint32_t k = 0; k < params; ++k)
            Set(el, elem::kSetupLocTime422, ch, k, Default(el, elem::kSetupLocTime422, ch, k), mask);
    return true;
}

bool SceneFadeTimeEnableProc(CElement** el, ElemParamRec* rec, uint32_t) {
    if (rec->param != param::kSceneFadeTimeEnable::kFadeTimeMaster)
        return true;
    constexpr uint32_t kFadeTime = param::kInputFadeTime::kFadeTime;
    // The master switch is copied to every channel of all five fade-time elements, with a mask of
    // 0 in place of the one received.
    for (uint32_t e :
         {uint32_t(elem::kInputFadeTime), uint32_t(elem::kMixFadeTime), uint32_t(elem::kMatrixFadeTime),
          uint32_t(elem::kStereoFadeTime), uint32_t(elem::kDCAFadeTime)}) {
        const uint32_t n = Channels(el, e);
        for (uint32_t ch = 0; ch < n; ++ch)
            Set(el, e, ch, kFadeTime, rec->value, 0);
    }
    return true;
}

bool SetupDIOCascadeProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kSetupDIOCascade;
    const uint32_t ch = rec->channel;
    switch (rec->param) {
    case p::kDIOCascadeOutSrcSel:
        SetSelf(el, *rec, mask);
        // The destination is fitted only after the new source is stored, since its limits are read
        // from the current state.
        BringIntoRange(el, rec->element, ch, p::kDIOCascadeTo, mask, false);
        break;
    case p::kDIOCascadeInPortSel:
        SetSelf(el, *rec, mask);
        break;
    case p::kDIOCascadeFrom:
        SetSelf(el, *rec, mask);
        // The only case that asks for a full write when the value has to move; the destination
        // above uses a plain one.
        BringIntoRange(el, rec->element, ch, p::kDIOCascadeInPortSel, mask, true);
        break;
    default:
        break;
    }
    // Changing anything but the switch itself turns this channel's cascade off, so it has to be
    // switched on again afterwards.
    if (rec->param != p::kDIOCascadeOn)
        Set(el, rec->element, ch, p::kDIOCascadeOn, 0, mask);
    return true;
}

bool SetupRemoteProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kSetupRemote;
    if (rec->param < p::kSetupRemoteOnLearn || rec->param > p::kSetupRemoteEncLearn || rec->value != 1)
        return true;
    // One learn switch at a time over all remotes.
    const uint32_t n = Channels(el, rec->element);
    // The loop also clears the switch being turned on, but the record still carries its 1.
    // Switching one off clears nothing else.
    for (uint32_t r = 0; r < n; ++r)
        for (uint32_t k = p::kSetupRemoteOnLearn; k <= p::kSetupRemoteEncLearn; ++k)
            Set(el, rec->element, r, k, 0, mask);
    return true;
}

bool SetupTCEventParamProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    namespace p = param::kSetupTCEventParams;
    // A rate outside the table leaves both times as they are.
    if (rec->param != p::kTCEventFrameRate || rec->value < 0 ||
        static_cast<std::size_t>(rec->value) >= kTCFrameLimitCount)
        return true;
    const uint32_t limit = kTCFrameLimit[rec->value];
    for (uint32_t k : {p::kTCEventOffsetTime, p::kTCEventStartTime}) {
        // Hours, minutes, seconds and frames, most significant byte first; frames count from 0.
        const uint32_t t = static_cast<uint32_t>(Get(el, rec->element, rec->channel, k));
        // Only the frame byte is touched: with a limit of 25, 0x0102031B (frame 27) becomes
        // 0x01020318 (frame 24).
        if ((t & 0xFFu) >= limit)
            Set(el, rec->element, rec->channel, k, static_cast<int32_t>((t & ~0xFFu) | (limit - 1)), mask);
    }
    return true;
}

bool SetupTCEventProc(CElement** el, ElemParamRec* rec, uint32_t mask) {
    constexpr uint32_t kEvents = 1000;
    // Events 0 to 999 have their valid flag marked dirty; higher channels are passed over.
    if (rec->channel < kEvents)
        MarkDirty(el, elem::kSetupTCEventValid, rec->channel, param::kSetupTCEventValid::kTCEventValid, mask);
    return true;
}
