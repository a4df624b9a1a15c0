#pragma once

#include "IMemAPI.h"

// Reads a named address: entries of two hexadecimal channel digits, an element name, optionally
// "/", a mark "@" or "#" and a parameter name, ended by ";" or the end of the text; every further
// entry starts with two digits of the number of window channels it serves. A text that breaks the
// limits (more than kMaxEntries entries, a name of kMaxNameLength characters or more) gives no
// entries at all.
class NamedAddressParser {
public:
    static constexpr int kMaxEntries = 16;
    static constexpr int kMaxNameLength = 128;
    // Channel count of a first entry whose names are not in the name table.
    static constexpr int kUnknownElementChannels = 48;

    // Fills the record (which must hold no entries) and answers 0.
    static int32_t parse(IMemAPI& memAPI, IMemAPI::TCompleteAddress& address, const QString& text);

    // Translates bare names (no channel digits) of every record that asks for it.
    static int32_t translateSymbolicNames(IMemAPI::TSymbolQuery* query);
};
