/*
 * Carries a name between an editor and the consecutive parameters that store it. A change in the
 * store reaches process(), which posts one event; emitChanges() then reads all the words and sends
 * the text to the editor. The other way, the editor's accept signal leads through
 * setNameFromParent() to setName(), which packs the text and writes it word by word. mName holds
 * the last text known, against which both directions compare. Reading the store happens on the
 * main thread only.
 */
#include "TNameObserver.h"

#include "IMemAPIWidgetSide.h"
#include "MainThread.h"
#include "MemAPIResult.h"
#include "MemAPITask.h"
#include "TMarshallEvent.h"
#include "TParamInfo.h"

#include <QBuffer>
#include <QDataStream>

// Characters are divided by 4 without rounding up: 16 give 4 words, 6 would give 1.
TNameObserver::TNameObserver(QObject* parent, const QString& namedAddress, int, int characters)
    : QObject(parent), mWords(static_cast<quint8>(characters / 4)) {
    TMemProxy::setNamedAddress(namedAddress);
}

TNameObserver* TNameObserver::CreateAndConnect(QObject* editor, const QString& namedAddress, bool longName,
                                               int words, bool fillSpace) {
    if (!editor)
        return nullptr;
    // A long name with no word count gets 16 characters, with 2 words it gets 8, and a short name
    // is one word of 4.
    const int characters = longName ? (words < 1 ? kLongNameCharacters : words * 4) : 4;
    // The editor becomes the parent, so it deletes the observer with itself and
    // setNameFromParent() can find it through parent().
    auto* observer = new TNameObserver(editor, namedAddress, 0, characters);
    observer->fillSpace(fillSpace);
    const char* accept = longName ? SLOT(setLongNameFromParent()) : SLOT(setShortNameFromParent());
    // Plain line edits have no accept or abort signal; only what the editor offers is connected.
    const QMetaObject* meta = editor->metaObject();
    if (meta->indexOfSignal("returnPressed()") >= 0)
        QObject::connect(editor, SIGNAL(returnPressed()), observer, accept);
    if (meta->indexOfSignal("acceptEdit()") >= 0)
        QObject::connect(editor, SIGNAL(acceptEdit()), observer, accept);
    // An abort sends the stored name again even if it hasn't changed, which overwrites what was
    // typed.
    if (meta->indexOfSignal("abortEdit()") >= 0)
        QObject::connect(editor, SIGNAL(abortEdit()), observer, SLOT(reloadValues()));
    if (meta->indexOfSlot("setText(QString)") >= 0)
        QObject::connect(observer, SIGNAL(nameChange(QString)), editor, SLOT(setText(QString)));
    return observer;
}

// Packs from the offset on, filling up past the end of the text: "AB" becomes 0x41422020 with
// fillSpace and 0x41420000 without.
qint32 TNameObserver::packWord(const QString& text, int offset, bool fillSpace) {
    quint32 word = 0;
    for (int i = 0; i < 4; ++i) {
        const int index = offset + i;
        quint8 byte = fillSpace ? ' ' : 0;
        if (index < text.size()) {
            const ushort code = text.at(index).unicode();
            byte = code > 0xFF ? '?' : static_cast<quint8>(code);
        }
        word = (word << 8) | byte;
    }
    return static_cast<qint32>(word);
}

QString TNameObserver::unpackWord(qint32 word) {
    QString text;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const auto byte = static_cast<quint8>(static_cast<quint32>(word) >> shift);
        // A zero byte ends this word only; doReloadValues() still appends the words after it.
        if (byte == 0)
            break;
        text.append(QChar(byte));
    }
    return text;
}

void TNameObserver::connectMemAPI() {
    if (!NS_Utilities::mainThreadRunning() || !memAPIReady() || !mConnected || !mMemAPI)
        return;
    for (int i = 0; i < mWords; ++i)
        mMemAPI->MAPI_registerObserver(this, IMemAPI::observerKey(element, param + i, channel), nullptr);
    doReloadValues(true);
    // Emits even when the name read equals mName, for instance when both are empty, so that the
    // editor is always filled. If the reload has scheduled already, this only raises the count.
    scheduleEmit();
}

void TNameObserver::disconnectMemAPI() {
    if (memAPIReady() && mConnected && mMemAPI) {
        // The keys are built from the address again, so it must still be the one that was
        // registered.
        for (int i = 0; i < mWords; ++i)
            mMemAPI->MAPI_unregisterObserver(this, IMemAPI::observerKey(element, param + i, channel));
    }
    mConnected = false;
}

void TNameObserver::process(const quint8*, int operation, quint32) {
    if (operation != 0 || !memAPIReady())
        return;
    scheduleEmit();
}

void TNameObserver::scheduleEmit() {
    // Only the step from 0 posts an event; further changes before it arrives are covered by the
    // same reading.
    if (mPendingEmits.fetch_add(1) == 0)
        TMarshallEvent::post(new TMarshallEvent(this, &TNameObserver::emitChanges_bridge));
}

void TNameObserver::emitChanges_bridge(QObject* target) {
    if (auto* observer = qobject_cast<TNameObserver*>(target))
        observer->emitChanges();
}

void TNameObserver::emitChanges() {
    if (mPendingEmits.load() <= 0)
        return;
    // Reset before the words are read, so a change that comes in during the reading posts another
    // event.
    mPendingEmits.store(0);
    doReloadValues(false);
    emit nameChange(mWords < 2, mName);
    emit nameChange(mName);
}

void TNameObserver::doReloadValues(bool schedule) {
    if (!NS_Utilities::mainThreadRunning() || !memAPIReady() || !mMemAPI)
        return;
    QString name;
    for (int i = 0; i < mWords; ++i)
        name += unpackWord(
            mMemAPI->MAPI_getIndParam(element, static_cast<short>(param + i), channel, false, nullptr));
    if (name == mName)
        return;
    mName = name;
    // emitChanges() passes false because it emits the name itself right after this.
    if (schedule && mPendingEmits.load() == 0)
        scheduleEmit();
}

// Stores a new name and tells the editor. A short name is refused unless the observer holds
// exactly one word.
void TNameObserver::setName(bool bShortName, const QString& v) {
    if (bShortName && mWords != 1)
        return;
    // Padding at the end is no change: a field that shows "ch 1" for the stored "ch 1    " and
    // closes untouched writes nothing.
    if (withoutPadding(v) == withoutPadding(mName))
        return;
    mName = v;
    if (memAPIReady() && mMemAPI) {
        IMemAPI& api = *mMemAPI;
        api.MAPI_lock(true);
        // The undo step reads the words from the store, so it has to be taken before they are
        // overwritten.
        if (isUndoEnable())
            pushUndoStep(api);
        // The name spans several parameters, so notifications are suspended until the last word is
        // in.
        api.MAPI_suspendNotifications(true);
        const unsigned all = api.MAPI_dirtyAllFlags(nullptr);
        // With 4 words the offsets are 0, 4, 8 and 12; text beyond the last word isn't written,
        // and a shorter text is padded, which clears the old ending.
        for (int group = 0; group < mWords; ++group)
            api.MAPI_setIndParam(element, static_cast<short>(param + group), channel,
                                 packWord(v, group * 4, mFillSpace), all, IMemAPI::ePostToConsole);
        api.MAPI_suspendNotifications(false);
        if (api.MAPI_suspended() != NS_MemAPIResult::kOk) {
            int code = 0;
            if (MemAPITask* task = api.MAPI_memApiTaskObject(&code))
                task->alertProxy(element, param, channel);
        }
        api.MAPI_lock(false);
    }
    emit nameChange(bShortName, v);
    emit nameChange(v);
}

// Strips trailing zero characters as well as spaces; spaces at the start or inside the name stay.
QString TNameObserver::withoutPadding(const QString& name) {
    int end = name.size();
    while (end > 0 && (name.at(end - 1) == QLatin1Char(' ') || name.at(end - 1).isNull()))
        --end;
    return name.left(end);
}

void TNameObserver::pushUndoStep(IMemAPI& api) {
    QBuffer* buffer = api.MAPI_createUndoObject();
    // Without a buffer there is no undo step, but setName() still writes the name.
    if (!buffer)
        return;
    buffer->open(QIODevice::WriteOnly);
    {
        QDataStream stream(buffer);
        stream.setVersion(TParamInfo::kStreamVersion);
        for (int group = 0; group < mWords; ++group) {
            const auto word = static_cast<short>(param + group);
            // The temporary writes its record in its constructor. The word number is passed along
            // because the proxy itself only knows the first one.
            TParamInfoWriter(*this, api.MAPI_getIndParam(element, word, channel, false, nullptr), &stream,
                             word);
        }
    }
    buffer->close();
    api.MAPI_pushUndoObject(buffer);
}

// Only a text the user edited is stored: a field whose edit ends untouched (its window built, shown,
// minimised or hidden while it had the focus) may still show a text older than the stored name.
void TNameObserver::setNameFromParent(bool shortName) {
    IMemAPIWidgetSide* side = IMemAPIWidgetSide::current();
    QString text;
    if (side && side->lineEditText(parent(), &text)) {
        if (side->lineEditEdited(parent()))
            setName(shortName, text);
        // The focus is given up whether or not the text was edited.
        side->clearFocus(parent());
    }
}

void TNameObserver::setShortNameFromParent() {
    setNameFromParent(true);
}
void TNameObserver::setLongNameFromParent() {
    setNameFromParent(false);
}
