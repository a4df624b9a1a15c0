#pragma once

#include "ComTypes.h"
#include "PreferenceIds.h"

#include <QString>
#include <QUuid>
#include <QVariant>

#include <cstdint>

class QDataStream;
class QSettings;
namespace DW2Host {
struct IMPClientInfo;
}

// Numbered preference properties with defaults; the preferences object of the component
// implements it. Operations beyond reading and writing a property answer "not implemented"
// unless an implementation has them.
class IPrefsQuery {
public:
    static constexpr std::int32_t kNotImplemented = kE_NOTIMPL;

    // The current client's value, else the default, else an invalid variant.
    virtual QVariant getProperty(int number) = 0;
    // The remembered input (false) or output (true) port's identity; null when it does not parse.
    virtual QUuid getGUID(bool output) {
        return QUuid(getProperty(output ? NS_Prefs::kOutputPortId : NS_Prefs::kInputPortId).toString());
    }
    virtual void setProperty(int number, const QVariant& value) = 0;
    // The host's client information interface, with a reference for the caller.
    virtual std::int32_t getClientInfo(DW2Host::IMPClientInfo** info) {
        if (info)
            *info = nullptr;
        return kNotImplemented;
    }
    // The preference record of the editor file; mode 1 adds the remembered ports.
    virtual std::int32_t writeToStream(QDataStream&, int) { return kNotImplemented; }
    virtual std::int32_t readFromStream(QDataStream&, int) { return kNotImplemented; }
    // The user's default preferences in the settings store.
    virtual std::int32_t getDefaultPreferences(QSettings&) { return kNotImplemented; }
    virtual std::int32_t setDefaultPreferences(QSettings&) { return kNotImplemented; }
    // Selects the map that every read and write uses: client 0 (false) or 1 (true).
    virtual std::int32_t setClient(bool) { return kNotImplemented; }
    // Whether loading an editor file goes online and synchronises automatically.
    virtual bool syncOnFileLoad() { return true; }
    virtual bool setSyncOnFileLoad(bool) { return false; }
    virtual ~IPrefsQuery() = default;
};
