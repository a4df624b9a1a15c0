#pragma once

#include "ConsoleReader.h"
#include "NamedFunctions.h"

class ToralIMemAPI;

// Ties the console reader and the named functions to the memory interface: what a checked
// message does to the memory, the waiting question, the observers, the version records, the
// libraries and the editor windows.
class ConsoleProtocolLink : public ConsoleReader::Target, public NamedFunctions::Target {
public:
    explicit ConsoleProtocolLink(ToralIMemAPI& memAPI) : mMemAPI(memAPI) {}

    quint8 deviceNumber() override;
    quint32 online() override;
    void lock() override;
    void unlock() override;
    void consolePresent() override;
    void changeMissedOffline() override;
    int numElements() override;
    int numParams(int element) override;
    int numChannels(int element) override;
    int elementChannels(int element) override;
    bool takesParamChange(int element, int param) override;
    void storeParamChange(int element, int param, int firstChannel, int count, const quint8* values) override;
    void answer(const quint8* bytes, int length) override;
    void answer(int element, int param, int channel) override;
    void namedFunction(const quint8* bytes, int length) override;
    void meter(const quint8* message) override;
    void timeCode(const quint8* data) override;
    bool softwareVersion(quint8 unit, const QString& text) override;
    void memoryVersion(quint32 version) override;

    qint32 libraryAction(const NamedFunctions::LibAction& action) override;
    void libraryAttributeChanged(int kind, int index, int channel) override;
    void pushSelectiveRecall(int kind, int number) override;
    void alertTask() override;
    bool windowControlFromConsole() override;
    void openWindow(const QByteArray& name, int number) override;
    qint32 channelOperation(int operation, int selector, int a, int b, int c) override;

private:
    ToralIMemAPI& mMemAPI;
};
