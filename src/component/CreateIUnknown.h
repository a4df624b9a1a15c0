// Creation of COM-style objects by type and factory identifier. Factories enter themselves into a
// process-wide table (usually through a static TFactoryRegistration); CreateIUnknown creates an
// instance through the table and runs the instance's optional initialisation interface.
#pragma once

#include "ComTypes.h"

// Makes a new instance (count 1) of the type, or null.
using FactoryFunction = IUnknown* (*)(const K_GUID& typeId);

// Optional interface of a created instance: its first operation receives the factory and type
// identifiers; a negative answer makes CreateIUnknown discard the instance.
struct IInstanceInitialize : IUnknown {
    // {814B47E3-F1BF-4F0B-BFA4-2F52C04383B7}
    static const K_GUID& iid();
    virtual HRESULT initializeInstance(const K_GUID& factoryId, const K_GUID& typeId) = 0;
};

namespace FactoryTable {
// Enters the factory for the type; false when that pair is already entered or fn is null.
bool registerFactory(const K_GUID& factoryId, const K_GUID& typeId, FactoryFunction fn);
// Removes the pair; false when it was not entered.
bool unregisterFactory(const K_GUID& factoryId, const K_GUID& typeId);
} // namespace FactoryTable

// Enters a factory for as long as the object lives.
class TFactoryRegistration {
public:
    TFactoryRegistration(const K_GUID& factoryId, const K_GUID& typeId, FactoryFunction fn);
    ~TFactoryRegistration();
    TFactoryRegistration(const TFactoryRegistration&) = delete;
    TFactoryRegistration& operator=(const TFactoryRegistration&) = delete;

private:
    K_GUID m_factoryId;
    K_GUID m_typeId;
    bool m_registered;
};

// An instance of the type made by the factory, initialised; null when the table has no such
// factory, the factory makes nothing, or the instance refuses its initialisation.
IUnknown* CreateIUnknown(const K_GUID& typeId, const K_GUID& factoryId);
