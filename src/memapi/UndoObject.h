#pragma once

#include <QByteArray>
#include <QVector>

#include <cstdint>

class QBuffer;

// One step of the undo or the redo store.
//
// An object that an editor hands over (a copy block of records) knows only the values to write
// back: it is restored through the ordinary write, whose rules act. An object that an edit's
// journal made (or an undo or a redo, which are journalled the same way) knows, for every address
// the step changed, the word it stored before and the word the step left there, and the memory's
// state stamp on either side: while the memory is still exactly as the step left it, the words
// can be put back as they were, a state the memory had before.
struct UndoEntry {
    qint16 element = 0;
    qint16 channel = 0;
    qint16 param = 0;
    // What the ordinary write takes: the value as the interface read it before the step for an
    // address the editor wrote, else the stored word.
    int32_t value = 0;
    int32_t stored = 0; // the word to bring back
    int32_t left = 0;   // the word the step left (exact objects only)
    // An address the editor wrote (not one its rules moved): the ordinary write of a restore
    // goes to these, so that it does and sends what the same edit would.
    bool primary = true;
    // What the step made of an address the editor wrote, as the interface reads it: what a redo
    // writes when it goes through the rules (the rules of an undo may have moved the address
    // since, and the step is made again, not that state kept).
    bool hasMade = false;
    int32_t made = 0;
};

struct UndoObject {
    QVector<UndoEntry> entries;
    // The copy block an editor handed over: an identical newest one is replaced.
    QByteArray block;
    bool exact = false;
    quint64 stampBefore = 0;
    quint64 stampAfter = 0;

    bool isEmpty() const { return entries.isEmpty(); }
    // The records of a copy block, whole records only.
    static UndoObject fromBlock(const QByteArray& block);
};
