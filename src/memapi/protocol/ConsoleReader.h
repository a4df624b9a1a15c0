#pragma once

#include <QString>
#include <QtGlobal>

// The console reader: checks every incoming message whole before it reads a field, sorts it by
// its function byte and decodes parameter changes and version answers. What a message does is
// left to its target, so the reader can be built and driven on its own.
class ConsoleReader {
public:
    // What the reader needs of the memory it reads for.
    class Target {
    public:
        virtual ~Target() = default;
        // Device number of the console, 0 to 7, and the online word.
        virtual quint8 deviceNumber() = 0;
        virtual quint32 online() = 0;
        // Held while a checked message is handled.
        virtual void lock() = 0;
        virtual void unlock() = 0;

        // The console's presence message.
        virtual void consolePresent() = 0;
        // A change from the console that is not taken because the user is offline: the two memories
        // may now differ.
        virtual void changeMissedOffline() {}
        // The public counts of the memory, and the channels an element holds (0 when it has none).
        virtual int numElements() = 0;
        virtual int numParams(int element) = 0;
        virtual int numChannels(int element) = 0;
        virtual int elementChannels(int element) = 0;
        // False for a parameter change the editor does not take over from the console.
        virtual bool takesParamChange(int element, int param) = 0;
        // Stores a checked parameter change: count channels from firstChannel, the values packed
        // five bytes each.
        virtual void storeParamChange(int element, int param, int firstChannel, int count,
                                      const quint8* values) = 0;
        // Offered to the question waiting for an answer, if any.
        virtual void answer(const quint8* bytes, int length) = 0;
        virtual void answer(int element, int param, int channel) = 0;
        // A named function, from the function byte on.
        virtual void namedFunction(const quint8* bytes, int length) = 0;
        // Meter data (the whole message from the manufacturer byte) and time code (its data).
        virtual void meter(const quint8* message) = 0;
        virtual void timeCode(const quint8* data) = 0;
        // False when the unit is not one the console has.
        virtual bool softwareVersion(quint8 unit, const QString& text) = 0;
        virtual void memoryVersion(quint32 version) = 0;
    };

    explicit ConsoleReader(Target& target) : mTarget(target) {}

    // One message as the port object hands it over: first tells whether it starts with its F0;
    // skip drops it. Anything not a complete message of the console is dropped whole.
    void read(const quint8* bytes, int length, bool first, bool skip);
    // The reader's steps, each given the bytes from the function byte on and their number.
    int processParamChngMsg(const quint8* p, int length);
    int processSoftwareVersionMsg(const quint8* p, int length);

private:
    Target& mTarget;
};
