/*
 * Turns address text into window entries in one pass from left to right. A cursor over the Latin-1
 * bytes yields the hexadecimal digits and names, the name table turns the names into numbers, and
 * a mark is folded into the parameter number. Entries gather in a local list and reach the
 * caller's record only when the whole text has passed, so a refused text leaves the record empty.
 * A second entry point resolves bare names in an array of queries with the same reader, but drops
 * their marks.
 */
#include "NamedAddressParser.h"

#include "MemAPIResult.h"
#include "MemIds.h"
#include "NS_LookupUtility.h"

#include <QByteArray>

#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kMarkAt = 1;
constexpr int kMarkHash = 1001;

bool isDelimiter(char c) {
    return c == '#' || c == '/' || c == ';';
}

class Reader {
public:
    // Keeps a reference, not a copy: the byte array must outlive the reader.
    explicit Reader(const QByteArray& text) : mText(text) {}

    bool atEnd() const { return mPos >= mText.size(); }
    char peek() const { return atEnd() ? '\0' : mText.at(mPos); }
    void skip() { ++mPos; }
    int remaining() const { return mText.size() - mPos; }

    // Two digits, high first, as one byte; 0xF0 and up are the negative codes -16 to -1.
    qint16 byte() {
        // Two characters must remain, which the loop condition in parse ensures. F6 gives 246 and
        // so -10.
        const int high = digit(mText.at(mPos));
        const int low = digit(mText.at(mPos + 1));
        mPos += 2;
        const int value = (high * 16 + low) & 0xFF;
        return static_cast<qint16>(value >= 0xF0 ? value - 256 : value);
    }

    // The characters up to the next delimiter; nothing when the name is too long.
    std::optional<std::string> name() {
        std::string result;
        while (!atEnd() && !isDelimiter(peek())) {
            result.push_back(peek());
            skip();
            // The 128th character refuses the name, so the longest one accepted has 127.
            if (static_cast<int>(result.size()) >= NamedAddressParser::kMaxNameLength)
                return std::nullopt;
        }
        // The delimiter stays unread, since readNames chooses its next step by it.
        return result;
    }

private:
    static int digit(char c) {
        const int upper = (c >= 'a' && c <= 'z') ? c - 32 : static_cast<unsigned char>(c);
        return upper >= 'A' ? upper - 55 : upper - 48;
    }

    const QByteArray& mText;
    int mPos = 0;
};

struct Names {
    std::string element;
    std::string parameter;
    int mark = 0; // 0, kMarkAt or kMarkHash
};

// Reads the names of one entry; false when a name breaks the length limit.
bool readNames(Reader& reader, Names& names, bool skipMarkBeforeParameter = true) {
    auto element = reader.name();
    if (!element)
        return false;
    names.element = *element;
    if (reader.peek() == '/') {
        reader.skip();
        if (reader.peek() == '@' || reader.peek() == '#') {
            // The mark is consumed either way; the flag only decides whether it is recorded.
            if (skipMarkBeforeParameter)
                names.mark = reader.peek() == '@' ? kMarkAt : kMarkHash;
            reader.skip();
        }
        auto parameter = reader.name();
        if (!parameter)
            return false;
        names.parameter = *parameter;
        if (reader.peek() == '/') {
            reader.skip();
            if (reader.peek() == '@' || reader.peek() == '#')
                reader.skip();
        } else if (reader.peek() == ';') {
            reader.skip();
        }
    } else if (reader.peek() == ';') {
        reader.skip();
    }
    return true;
}

bool lookupNames(const Names& names, qint16& element, qint16& parameter) {
    NS_LookupUtility::element_s found{0, 0};
    const char* paramName = names.parameter.empty() ? nullptr : names.parameter.c_str();
    if (!NS_LookupUtility::lookup(found, names.element.c_str(), paramName)) {
        element = 0;
        parameter = 0;
        return false;
    }
    element = found.element;
    parameter = found.param;
    return true;
}

// A marked parameter becomes negative, and the offset tells the marks apart: parameter 5 gives -6
// with "@" and -1006 with "#". The offset also keeps a marked parameter 0 distinct from a plain 0.
qint16 encodeParameter(qint16 parameter, int mark) {
    return mark == 0 ? parameter : static_cast<qint16>(-(parameter + mark));
}

bool isSelectionCountParameter(qint16 parameter) {
    return parameter >= param::kBackupKeySelect::kKeySelectSelCh &&
           parameter <= param::kBackupKeySelect::kKeySelectStereoB;
}

} // namespace

int32_t NamedAddressParser::parse(IMemAPI& memAPI, IMemAPI::TCompleteAddress& address, const QString& text) {
    // The entries must be null or come from new[], like the array made below.
    delete[] address.entries;
    address.entries = nullptr;
    address.count = 0;

    const QByteArray bytes = text.toLatin1();
    if (bytes.size() < 2)
        return NS_MemAPIResult::kOk;

    std::vector<IMemAPI::TSingleAddress> entries;
    Reader reader(bytes);
    bool valid = true;
    // The first entry needs two digits for its channel, a later one four for count and channel; a
    // shorter rest ends the loop and is ignored.
    while (valid && reader.remaining() >= (entries.empty() ? 2 : 4)) {
        if (static_cast<int>(entries.size()) >= kMaxEntries) {
            valid = false;
            break;
        }
        IMemAPI::TSingleAddress entry;
        if (!entries.empty())
            entry.count = reader.byte();
        entry.channel = reader.byte();
        Names names;
        if (!readNames(reader, names)) {
            valid = false;
            break;
        }
        qint16 parameter = 0;
        const bool known = lookupNames(names, entry.element, parameter);
        entry.param = encodeParameter(parameter, names.mark);
        // The text holds no count for the first entry, so it is the parameter's maximum for a
        // selection count, otherwise the element's number of channels, or 48 when the names are
        // unknown.
        if (entries.empty()) {
            entry.first = 0;
            if (entry.element == elem::kBackupKeySelect && names.mark == 0 &&
                isSelectionCountParameter(parameter)) {
                entry.count =
                    static_cast<qint16>(memAPI.MAPI_getIndParamMax(entry.element, parameter, 0, nullptr));
                if (entry.channel == -10) // F6 reads as FE here
                    entry.channel = -2;
            } else {
                entry.count = known ? static_cast<qint16>(memAPI.MAPI_getNumChannels(entry.element, nullptr))
                                    : static_cast<qint16>(kUnknownElementChannels);
            }
        } else {
            const IMemAPI::TSingleAddress& previous = entries.back();
            // Windows follow each other without gaps: after a first entry of 32 channels, a second
            // with the digits "10" starts at 32 and serves 16, and a third starts at 48.
            entry.first = static_cast<qint16>(previous.first + previous.count);
        }
        entries.push_back(entry);
    }
    // A refusal also answers kOk; it shows only in the count of 0.
    if (!valid || entries.empty())
        return NS_MemAPIResult::kOk;

    address.entries = new IMemAPI::TSingleAddress[entries.size()];
    for (size_t i = 0; i < entries.size(); ++i)
        address.entries[i] = entries[i];
    address.count = static_cast<qint32>(entries.size());
    return NS_MemAPIResult::kOk;
}

int32_t NamedAddressParser::translateSymbolicNames(IMemAPI::TSymbolQuery* query) {
    if (!query)
        return NS_MemAPIResult::kFail;
    // The array ends at the first record with a null name or an element other than -1.
    for (IMemAPI::TSymbolQuery* record = query; record->name && record->element == -1; ++record) {
        const QByteArray bytes(record->name);
        Reader reader(bytes);
        Names names;
        qint16 element = 0;
        qint16 parameter = 0;
        if (readNames(reader, names, false))
            lookupNames(names, element, parameter);
        // Names that cannot be read or found give 0 and 0, so the record no longer asks for
        // translation.
        record->element = element;
        record->param = parameter;
    }
    return NS_MemAPIResult::kOk;
}
