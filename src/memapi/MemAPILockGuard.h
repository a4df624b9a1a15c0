#pragma once

#include "IMemAPI.h"

// Holds the memory interface's recursive lock for a scope.
class MemAPILockGuard {
public:
    explicit MemAPILockGuard(IMemAPI& memAPI) : mMemAPI(memAPI) { mMemAPI.MAPI_lock(true); }
    ~MemAPILockGuard() { mMemAPI.MAPI_lock(false); }
    MemAPILockGuard(const MemAPILockGuard&) = delete;
    MemAPILockGuard& operator=(const MemAPILockGuard&) = delete;

private:
    IMemAPI& mMemAPI;
};
