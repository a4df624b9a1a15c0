#pragma once

#include <QEvent>
#include <QPointer>
#include <QString>

// A call carried to the GUI thread as a posted event: a plain function, the object it concerns
// and up to three arguments. The event type says which callback signature it carries.
class TMarshallEvent : public QEvent {
public:
    enum : int {
        kTypeNoArgument = 1256,
        kTypeInt = 1257,
        kTypeUnsigned = 1258,
        kTypeObject = 1259,
        kTypeThreeInts = 1260,
        kTypeString = 1261,
    };

    using Callback = void (*)(QObject*);
    using CallbackInt = void (*)(QObject*, int);
    using CallbackUnsigned = void (*)(QObject*, unsigned);
    using CallbackObject = void (*)(QObject*, QObject*);
    using CallbackThreeInts = void (*)(QObject*, int, int, int);
    using CallbackString = void (*)(QObject*, QString*);

    TMarshallEvent(QObject* target, Callback fn);
    TMarshallEvent(QObject* target, CallbackInt fn, int value);
    TMarshallEvent(QObject* target, CallbackUnsigned fn, unsigned value);
    TMarshallEvent(QObject* target, CallbackObject fn, QObject* argument);
    TMarshallEvent(QObject* target, CallbackThreeInts fn, int a, int b, int c);
    // Takes over the string, which the caller allocated with new.
    TMarshallEvent(QObject* target, CallbackString fn, QString* text);
    ~TMarshallEvent() override;

    TMarshallEvent(const TMarshallEvent&) = delete;
    TMarshallEvent& operator=(const TMarshallEvent&) = delete;

    static bool isMarshallType(int type) { return type >= kTypeNoArgument && type <= kTypeString; }

    // Resolves the target (null when it has been destroyed) and calls the callback.
    void process();
    void* data() const { return mData; }

    // Posts the event to the process-wide dispatcher, which takes it over. Without a dispatcher the
    // event is deleted and the answer is false.
    static bool post(TMarshallEvent* event);

private:
    void setTarget(QObject* target);

    QPointer<QObject> mGuardedTarget;
    void* mData = nullptr;
    QObject* mRawTarget = nullptr;
    void* mCallback = nullptr;
    int mArgs[3] = {0, 0, 0};
    QPointer<QObject>* mObjectArgument = nullptr;
    QString* mStringArgument = nullptr;
};
