/*
 * Polls a condition until it holds or a guard time runs out, and compares the editor's memory with
 * the console's word by word. The comparison gives one line of text per differing word, and the
 * two list helpers work on that text alone: one drops lines already in an earlier list, the other
 * cuts off the values. Each read of the editor's memory takes its lock for the length of the call.
 */
#include "OnlineWatch.h"

#include "MemAPILockGuard.h"
#include "SimulatedConsole.h"
#include "ToralIMemAPI.h"

#include "CElement.h"
#include "CMixerMemory.h"
#include "MemIds.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cstring>

namespace onlinetest {

namespace {

// How often a wait looks again at what other threads change without an event (the console's reads,
// the send task's marks): it decides only how soon the wait sees them, never whether.
constexpr int kLookMs = 2;

} // namespace

bool waitFor(const std::function<bool()>& condition, int hangGuardMs) {
    const QDeadlineTimer guard(hangGuardMs);
    // Nothing is connected to this timer: its time-outs only wake the blocking event wait below,
    // so that the condition and the guard are looked at again even when no other event arrives.
    QTimer tick;
    tick.start(kLookMs);
    while (!condition()) {
        if (guard.hasExpired())
            return false;
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool waitForWithoutEvents(const std::function<bool()>& condition, int hangGuardMs) {
    const QDeadlineTimer guard(hangGuardMs);
    while (!condition()) {
        if (guard.hasExpired())
            return false;
        // Blocks the calling thread, so a condition that needs a call queued to this thread would
        // stay false until the guard expires.
        QThread::msleep(kLookMs);
    }
    return true;
}

std::int32_t editorWord(ToralIMemAPI& editor, int element, int param, int channel) {
    const MemAPILockGuard lock(editor);
    CElement* e = editor.memory()->GetElement(static_cast<std::uint32_t>(element));
    return e->GetIndParamCore(static_cast<std::uint32_t>(channel), static_cast<std::uint32_t>(param));
}

bool nothingToSend(ToralIMemAPI& editor) {
    const MemAPILockGuard lock(editor);
    // True only for the moment of the call, as the lock is released on return.
    return !editor.anyMarkedToSend();
}

QStringList wordsApart(ToralIMemAPI& editor, k9::console::SimulatedConsole& console) {
    QStringList out;
    const MemAPILockGuard lock(editor);
    CMixerMemory* mine = editor.memory();
    CMixerMemory* theirs = console.memory();
    for (std::uint32_t e = 1; e < mine->GetNumElements(); ++e) {
        CElement* a = mine->GetElement(e);
        CElement* b = theirs->GetElement(e);
        if (!a || !b)
            continue;
        const bool marker =
            static_cast<int>(e) == elem::kInputFader || static_cast<int>(e) == elem::kBackupInputFader;
        for (std::uint32_t p = 0; p < a->GetNumParams(); ++p) {
            // A parameter whose bytes are the same on both sides holds the same words: only the others
            // are read word by word.
            const std::uint8_t* mineBytes = a->GetCurrentParamPtr(p);
            const std::uint8_t* theirBytes = b->GetCurrentParamPtr(p);
            // Equal sizes are required before the bytes are compared, so neither buffer is read
            // past its end; a null pointer or a zero size falls through to the word loop.
            const std::uint32_t size = a->GetIndDataSize(p);
            if (mineBytes && theirBytes && size > 0 && size == b->GetIndDataSize(p) &&
                std::memcmp(mineBytes, theirBytes, size) == 0)
                continue;
            // Either reading can report a word, but the text shows only the raw ones: 5/2/3 7:7
            // means that the answered values differ.
            for (std::uint32_t c = 0; c < a->GetNumChannels(); ++c)
                if (!(marker && c == kMarkerChannel) &&
                    (a->GetIndParam(c, p) != b->GetIndParam(c, p) ||
                     a->GetIndParamCore(c, p) != b->GetIndParamCore(c, p)))
                    out << QStringLiteral("%1/%2/%3 %4:%5")
                               .arg(e)
                               .arg(p)
                               .arg(c)
                               .arg(a->GetIndParamCore(c, p))
                               .arg(b->GetIndParamCore(c, p));
        }
    }
    return out;
}

QStringList newlyApart(const QStringList& now, const QStringList& baseline) {
    QStringList out;
    // Matches the whole text, so 5/2/3 8:9 is new against a baseline of 5/2/3 7:9.
    for (const QString& word : now)
        if (!baseline.contains(word))
            out << word;
    return out;
}

QStringList addressesOf(const QStringList& words) {
    QStringList out;
    for (const QString& word : words)
        out << word.section(QLatin1Char(' '), 0, 0);
    return out;
}

} // namespace onlinetest
