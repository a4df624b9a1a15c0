#pragma once

#include <QByteArray>
#include <QtGlobal>

// The named functions of the console: library operations that happened on the console, window
// control and channel operations. Each message is checked against its exact length before a
// number is read; what it asks for is left to the target.
class NamedFunctions {
public:
    enum EFunction {
        kFnStore = 1,
        kFnRecall = 2,
        kFnUndoStore = 3,
        kFnUndoRecall = 4,
        kFnStoreUndo = 5,
        kFnRecallUndo = 6,
        kFnCopy = 7,
        kFnPaste = 8,
        kFnClear = 9,
        kFnCut = 10,
        kFnInsert = 11,
        kFnMove = 12,
        kFnEditUndo = 13,
        kFnAttribute = 14,
        kFnWindowControl = 17,
        kFnCurrentUndoStore = 24,
        kFnChannelOperation = 25,
    };

    // What a named library function asks of a library.
    struct LibAction {
        int code = 0;
        int kind = 0;
        int entry = 0;
        int variant = 0;
        int channel = 0;
        int third = 0;
        int element = 0;
        int param = 0;
        int attributeChannel = 0;
        qint32 value = 0;
    };

    class Target {
    public:
        virtual ~Target() = default;
        // The library operation; 0 or the memory's code.
        virtual qint32 libraryAction(const LibAction& action) = 0;
        virtual void libraryAttributeChanged(int kind, int index, int channel) = 0;
        // Queues an entry for selective reception.
        virtual void pushSelectiveRecall(int kind, int number) = 0;
        // Wakes the background task, which shows what changed.
        virtual void alertTask() = 0;
        // True when the preferences let the console open editor windows.
        virtual bool windowControlFromConsole() = 0;
        virtual void openWindow(const QByteArray& name, int number) = 0;
        // A channel copy, paste, move or clear (operation 0 to 3); 0 when it was done.
        virtual qint32 channelOperation(int operation, int selector, int a, int b, int c) = 0;
    };

    explicit NamedFunctions(Target& target) : mTarget(target) {}

    // A named function from the function byte on; the codes of the memory interface.
    qint32 process_otherdata(const quint8* p, int length);
    // A function's numbers; f from the library (window, operation) name on.
    qint32 fn_lib(const quint8* f, int length, int code);
    bool windowCtrlMsg(const quint8* f, int length);
    bool chCopyPasteMsg(const quint8* f, int length);

private:
    Target& mTarget;
};
