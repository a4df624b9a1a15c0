#pragma once

#include "ConsoleReader.h"

class ToralIMemAPI;

// Ties the console reader to the memory interface: what a checked message does to the memory,
// the waiting question, the observers and the version records.
class ConsoleReaderLink : public ConsoleReader::Target {
public:
    explicit ConsoleReaderLink(ToralIMemAPI& memAPI) : mMemAPI(memAPI) {}

    quint8 deviceNumber() override;
    quint32 online() override;
    void lock() override;
    void unlock() override;
    void consolePresent() override;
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

private:
    ToralIMemAPI& mMemAPI;
};
