#include "SettingsText.h"

#include <QChar>
#include <QMap>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>
#include <QVector>

#include <optional>

namespace SettingsText {

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArray trimmedBlanks(const QByteArray& bytes) {
    int from = 0;
    int to = bytes.size();
    while (from < to && isBlank(bytes[from]))
        ++from;
    while (to > from && isBlank(bytes[to - 1]))
        --to;
    return bytes.mid(from, to - from);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Strict UTF-8: no overlong forms, no surrogates, nothing beyond U+10FFFF.
bool validUtf8(const char* bytes, int size) {
    for (int i = 0; i < size;) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int more = 0;
        unsigned min = 0;
        unsigned code = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            more = 1, min = 0x80, code = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            more = 2, min = 0x800, code = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            more = 3, min = 0x10000, code = b & 0x07;
        } else {
            return false;
        }
        if (size - i <= more)
            return false;
        for (int k = 1; k <= more; ++k) {
            const auto c = static_cast<unsigned char>(bytes[i + k]);
            if ((c & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (c & 0x3F);
        }
        if (code < min || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += more + 1;
    }
    return true;
}

// Every key the program keeps is printable ASCII; any other character in a key is the debris of
// a damaged file (escaped invalid UTF-8 such as "%C3%28", a control character, half a surrogate
// pair), which is neither used nor written.
bool usableKeyText(const QString& key) {
    for (const QChar ch : key)
        if (ch.unicode() < 0x20 || ch.unicode() > 0x7E)
            return false;
    return true;
}

// A section name or key as Qt's INI writer escapes it: "\" for "/", %XX and %UXXXX for every
// other character but letters, digits, "_", "-" and ".". Raw bytes must be printable ASCII, and so
// must be what they stand for.
std::optional<QString> unescapedKey(const QByteArray& raw) {
    QString key;
    for (int i = 0; i < raw.size(); ++i) {
        const char c = raw[i];
        if (c < 0x20 || c > 0x7E || c == '"')
            return std::nullopt;
        if (c == '\\') {
            key += QLatin1Char('/');
        } else if (c == '%' && i + 5 < raw.size() && raw[i + 1] == 'U' && hexDigit(raw[i + 2]) >= 0 &&
                   hexDigit(raw[i + 3]) >= 0 && hexDigit(raw[i + 4]) >= 0 && hexDigit(raw[i + 5]) >= 0) {
            key += QChar(ushort((hexDigit(raw[i + 2]) << 12) | (hexDigit(raw[i + 3]) << 8) |
                                (hexDigit(raw[i + 4]) << 4) | hexDigit(raw[i + 5])));
            i += 5;
        } else if (c == '%' && i + 2 < raw.size() && hexDigit(raw[i + 1]) >= 0 && hexDigit(raw[i + 2]) >= 0) {
            key += QChar(ushort((hexDigit(raw[i + 1]) << 4) | hexDigit(raw[i + 2])));
            i += 2;
        } else {
            key += QLatin1Char(c);
        }
    }
    if (!usableKeyText(key))
        return std::nullopt;
    return key;
}

// "a//b/" as QSettings keeps it: "a/b".
QString normalisedKey(const QString& key) {
    QString out;
    out.reserve(key.size());
    for (const QChar ch : key) {
        if (ch == QLatin1Char('/') && (out.isEmpty() || out.endsWith(QLatin1Char('/'))))
            continue;
        out += ch;
    }
    if (out.endsWith(QLatin1Char('/')))
        out.chop(1);
    return out;
}

// A value's text taken apart as Qt's INI writer makes it: escapes, quotes and, outside quotes,
// commas between the texts of a list. Raw bytes are UTF-8. False when the text is not whole: an
// unclosed quote, bytes that are not UTF-8.
bool unescapedTexts(const QByteArray& raw, QStringList* texts, bool* isList) {
    static const char kEscapes[][2] = {{'a', '\a'}, {'b', '\b'},  {'f', '\f'}, {'n', '\n'},
                                       {'r', '\r'}, {'t', '\t'},  {'v', '\v'}, {'"', '"'},
                                       {'?', '?'},  {'\'', '\''}, {'\\', '\\'}};
    QString text;
    bool quoted = false;
    bool inQuotes = false;
    *isList = false;
    const auto endText = [&] {
        if (!quoted)
            while (!text.isEmpty() && (text.endsWith(QLatin1Char(' ')) || text.endsWith(QLatin1Char('\t'))))
                text.chop(1);
        texts->append(text);
        text.clear();
        quoted = false;
    };
    const int n = raw.size();
    for (int i = 0; i < n;) {
        const char c = raw[i];
        if (c == '\\') {
            if (i + 1 >= n)
                break;
            const char e = raw[i + 1];
            i += 2;
            bool known = false;
            for (const auto& pair : kEscapes)
                if (e == pair[0]) {
                    text += QLatin1Char(pair[1]);
                    known = true;
                    break;
                }
            if (known)
                continue;
            if (e == 'x' || (e >= '0' && e <= '7')) {
                // As many digits as follow; the character is their last 16 bits.
                const int base = e == 'x' ? 16 : 8;
                unsigned code = e == 'x' ? 0 : unsigned(e - '0');
                bool any = e != 'x';
                for (; i < n; ++i) {
                    const int d = hexDigit(raw[i]);
                    if (d < 0 || d >= base)
                        break;
                    code = ((code * base) + unsigned(d)) & 0xFFFF;
                    any = true;
                }
                if (any)
                    text += QChar(ushort(code));
            } else if (e == '\n' || e == '\r') {
                // A line continued on the next one.
                if (i < n && (raw[i] == '\n' || raw[i] == '\r') && raw[i] != e)
                    ++i;
            }
            continue; // any other escaped character is dropped, as Qt's reader drops it
        }
        if (c == '"') {
            inQuotes = !inQuotes;
            quoted = true;
            ++i;
            continue;
        }
        if (c == ',' && !inQuotes) {
            endText();
            *isList = true;
            ++i;
            while (i < n && isBlank(raw[i]))
                ++i;
            continue;
        }
        int j = i + 1;
        while (j < n && raw[j] != '\\' && raw[j] != '"' && raw[j] != ',')
            ++j;
        if (!validUtf8(raw.constData() + i, j - i))
            return false;
        text += QString::fromUtf8(raw.constData() + i, j - i);
        i = j;
    }
    if (inQuotes)
        return false;
    endText();
    return true;
}

// Whole numbers separated by single spaces, exactly `count` of them.
bool numbersIn(const QString& text, int count, int* out) {
    const QStringList parts = text.split(QLatin1Char(' '));
    if (parts.size() != count)
        return false;
    for (int k = 0; k < count; ++k) {
        bool ok = false;
        out[k] = parts[k].toInt(&ok);
        if (!ok)
            return false;
    }
    return true;
}

// A text's value: plain text, or one of the "@" forms of Qt's INI files that state no length.
std::optional<QVariant> valueOf(const QString& text) {
    if (!text.startsWith(QLatin1Char('@')))
        return QVariant(text);
    if (text.startsWith(QLatin1String("@@")))
        return QVariant(text.mid(1));
    if (!text.endsWith(QLatin1Char(')')))
        return std::nullopt;
    const auto inner = [&text](int prefix) { return text.mid(prefix, text.size() - prefix - 1); };
    if (text == QLatin1String("@Invalid()"))
        return QVariant();
    if (text.startsWith(QLatin1String("@ByteArray(")))
        return QVariant(inner(11).toLatin1());
    if (text.startsWith(QLatin1String("@String(")))
        return QVariant(inner(8));
    int n[4];
    if (text.startsWith(QLatin1String("@Rect(")) && numbersIn(inner(6), 4, n))
        return QVariant(QRect(n[0], n[1], n[2], n[3]));
    if (text.startsWith(QLatin1String("@Size(")) && numbersIn(inner(6), 2, n))
        return QVariant(QSize(n[0], n[1]));
    if (text.startsWith(QLatin1String("@Point(")) && numbersIn(inner(7), 2, n))
        return QVariant(QPoint(n[0], n[1]));
    // Qt's stream forms (@Variant, @DateTime) and whatever else: never decoded.
    return std::nullopt;
}

std::optional<QVariant> valueOfLine(const QByteArray& raw) {
    QStringList texts;
    bool isList = false;
    if (!unescapedTexts(raw, &texts, &isList))
        return std::nullopt;
    if (!isList)
        return valueOf(texts.first());
    QVariantList values;
    bool allTexts = true;
    for (const QString& text : texts) {
        const std::optional<QVariant> value = valueOf(text);
        if (!value)
            return std::nullopt;
        allTexts = allTexts && value->userType() == QMetaType::QString;
        values.append(*value);
    }
    if (allTexts) {
        QStringList list;
        for (const QVariant& v : values)
            list.append(v.toString());
        return QVariant(list);
    }
    return QVariant(values);
}

// One line of the file: escaped pairs of bytes kept together (a "\" before a line end continues
// the line), ";" outside quotes begins a comment. A quote does not run past the line's end.
struct Line {
    QByteArray bytes;
    bool hasNul = false;
};

Line nextLine(const QByteArray& text, int* pos) {
    Line line;
    const int n = text.size();
    int i = *pos;
    bool inQuotes = false;
    while (i < n) {
        const char c = text[i];
        if (c == '\n' || c == '\r')
            break;
        if (c == '\0')
            line.hasNul = true;
        if (c == ';' && !inQuotes) {
            while (i < n && text[i] != '\n' && text[i] != '\r')
                ++i;
            break;
        }
        if (c == '"')
            inQuotes = !inQuotes;
        line.bytes += c;
        ++i;
        if (c == '\\' && i < n) {
            const char e = text[i++];
            if (e == '\0')
                line.hasNul = true;
            line.bytes += e;
            if ((e == '\n' || e == '\r') && i < n && (text[i] == '\n' || text[i] == '\r') && text[i] != e)
                line.bytes += text[i++];
        }
    }
    *pos = i + 1; // past the line end
    return line;
}

// Where "=" divides key and value: the first outside quotes and escapes.
int equalsIn(const QByteArray& line) {
    bool inQuotes = false;
    for (int i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '\\')
            ++i;
        else if (c == '"')
            inQuotes = !inQuotes;
        else if (c == '=' && !inQuotes)
            return i;
    }
    return -1;
}

} // namespace

Read read(const QByteArray& text) {
    Read result;
    int pos = text.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    QString section; // "" is the top level ("[General]")
    bool sectionUsable = true;
    while (pos < text.size()) {
        const Line line = nextLine(text, &pos);
        const QByteArray bytes = trimmedBlanks(line.bytes);
        if (bytes.isEmpty() || bytes[0] == '#')
            continue;
        if (bytes[0] == '[') {
            const int close = bytes.indexOf(']');
            const QByteArray raw = close > 0 ? bytes.mid(1, close - 1) : QByteArray();
            const std::optional<QString> name = close > 0 && !line.hasNul ? unescapedKey(raw) : std::nullopt;
            sectionUsable = name.has_value();
            if (!sectionUsable) {
                ++result.unreadableLines;
            } else if (raw == "General") {
                section.clear();
            } else if (raw == "%General") {
                section = QStringLiteral("General");
            } else {
                section = normalisedKey(*name);
            }
            continue;
        }
        const int equals = equalsIn(bytes);
        if (equals < 0 || !sectionUsable) {
            ++result.unreadableLines;
            continue;
        }
        const std::optional<QString> name = unescapedKey(trimmedBlanks(bytes.left(equals)));
        const QString key =
            name ? normalisedKey(section.isEmpty() ? *name : section + QLatin1Char('/') + *name) : QString();
        if (key.isEmpty()) {
            ++result.unreadableLines;
            continue;
        }
        const std::optional<QVariant> value =
            line.hasNul ? std::nullopt : valueOfLine(trimmedBlanks(bytes.mid(equals + 1)));
        if (!value) {
            // An earlier line's sound value of the same key stays.
            result.setAside.append(key);
            continue;
        }
        result.values.insert(key, *value);
    }
    return result;
}

namespace {

// Qt's INI escaping of a section name or key.
void appendEscapedKey(const QString& key, QByteArray& out) {
    for (const QChar ch : key) {
        const ushort u = ch.unicode();
        if (u == '/') {
            out += '\\';
        } else if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_' ||
                   u == '-' || u == '.') {
            out += char(u);
        } else if (u <= 0xFF) {
            out += '%';
            out += QByteArray::number(u, 16).rightJustified(2, '0').toUpper();
        } else {
            out += "%U";
            out += QByteArray::number(u, 16).rightJustified(4, '0').toUpper();
        }
    }
}

// A text as Qt's INI writer escapes it: ASCII only, quoted when it holds ",", ";" or "=" or begins
// or ends with a space (or ends with a tab).
void appendEscapedText(const QString& text, QByteArray& out) {
    const int start = out.size();
    bool needsQuotes = false;
    bool escapeNextIfDigit = false;
    for (const QChar ch : text) {
        const ushort u = ch.unicode();
        if (u == ';' || u == ',' || u == '=')
            needsQuotes = true;
        if (escapeNextIfDigit && hexDigit(u < 0x80 ? char(u) : 'g') >= 0) {
            out += "\\x" + QByteArray::number(u, 16);
            continue;
        }
        escapeNextIfDigit = false;
        switch (u) {
        case '\0':
            out += "\\0";
            escapeNextIfDigit = true;
            break;
        case '\a':
            out += "\\a";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\v':
            out += "\\v";
            break;
        case '"':
        case '\\':
            out += '\\';
            out += char(u);
            break;
        default:
            if (u <= 0x1F || u >= 0x7F) {
                out += "\\x" + QByteArray::number(u, 16);
                escapeNextIfDigit = true;
            } else {
                out += char(u);
            }
        }
    }
    // (A tab at the end is escaped, but the reader drops it from unquoted text as it drops a space.)
    if (text.endsWith(QLatin1Char('\t')))
        needsQuotes = true;
    if (needsQuotes || (out.size() > start && (out[start] == ' ' || out[out.size() - 1] == ' '))) {
        out.insert(start, '"');
        out += '"';
    }
}

// A single value's text; nothing when it has no text form.
std::optional<QString> textOf(const QVariant& value) {
    switch (value.userType()) {
    case QMetaType::UnknownType:
        return QStringLiteral("@Invalid()");
    case QMetaType::QByteArray: {
        // Every byte, NULs too (the QByteArray overload stops at the first).
        const QByteArray bytes = value.toByteArray();
        return QLatin1String("@ByteArray(") + QString::fromLatin1(bytes.constData(), bytes.size()) +
               QLatin1Char(')');
    }
    case QMetaType::QRect: {
        const QRect r = value.toRect();
        return QStringLiteral("@Rect(%1 %2 %3 %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    }
    case QMetaType::QSize:
        return QStringLiteral("@Size(%1 %2)").arg(value.toSize().width()).arg(value.toSize().height());
    case QMetaType::QPoint:
        return QStringLiteral("@Point(%1 %2)").arg(value.toPoint().x()).arg(value.toPoint().y());
    case QMetaType::QStringList:
    case QMetaType::QVariantList:
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash:
        return std::nullopt;
    default:
        break;
    }
    if (!value.canConvert<QString>())
        return std::nullopt;
    const QString text = value.toString();
    return text.startsWith(QLatin1Char('@')) ? QLatin1Char('@') + text : text;
}

// A value's escaped text: a list of other than one element as its elements' texts between commas
// (an empty one as "@Invalid()"), a list of one as that element.
bool appendValue(const QVariant& value, QByteArray& out) {
    const int type = value.userType();
    if (type != QMetaType::QStringList && type != QMetaType::QVariantList) {
        const std::optional<QString> text = textOf(value);
        if (text)
            appendEscapedText(*text, out);
        return text.has_value();
    }
    const QVariantList list = value.toList();
    if (list.isEmpty()) {
        out += "@Invalid()";
        return true;
    }
    QVector<QString> texts;
    for (const QVariant& element : list) {
        const std::optional<QString> text = textOf(element);
        if (!text)
            return false;
        texts.append(*text);
    }
    for (int i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += ", ";
        appendEscapedText(texts[i], out);
    }
    return true;
}

} // namespace

QByteArray write(const QSettings::SettingsMap& values, QStringList* leftOut) {
    // Sections in key order, the top level ("General") first.
    QMap<QString, QByteArray> sections;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        const QString key = normalisedKey(it.key());
        if (key.isEmpty())
            continue;
        // The reader would refuse it: the next start would find the file damaged.
        if (!usableKeyText(key)) {
            if (leftOut)
                leftOut->append(key);
            continue;
        }
        const int slash = key.indexOf(QLatin1Char('/'));
        const QString section = slash < 0 ? QString() : key.left(slash);
        QByteArray line;
        appendEscapedKey(slash < 0 ? key : key.mid(slash + 1), line);
        line += '=';
        if (!appendValue(it.value(), line)) {
            if (leftOut)
                leftOut->append(key);
            continue;
        }
        sections[section] += line + '\n';
    }
    QByteArray out;
    for (auto it = sections.constBegin(); it != sections.constEnd(); ++it) {
        if (!out.isEmpty())
            out += '\n';
        out += '[';
        if (it.key().isEmpty())
            out += "General";
        else if (it.key() == QLatin1String("General"))
            out += "%General";
        else
            appendEscapedKey(it.key(), out);
        out += "]\n";
        out += it.value();
    }
    return out;
}

} // namespace SettingsText
