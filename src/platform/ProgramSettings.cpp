#include "ProgramSettings.h"

#include "StatedLength.h"

#include <QByteArray>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QMetaType>
#include <QRegularExpression>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QVariant>
#include <QVector>

#include <algorithm>

namespace {

// The forms of a value held in Qt's stream form, each with the stream version it is read with.
struct StreamForm {
    QByteArray prefix;
    int version;
};
const StreamForm kStreamForms[] = {
    {QByteArrayLiteral("@Variant("), QDataStream::Qt_4_0},
    {QByteArrayLiteral("@DateTime("), QDataStream::Qt_5_6},
};
// How a form's bytes are looked at without Qt decoding them: as a byte string.
const QByteArray kBytesForm = QByteArrayLiteral("@ByteArray(");
// A byte string of the file itself, while one form is looked at: a text in the copy.
const QByteArray kKeptBytes = QByteArrayLiteral("@KeptByteArray(");
// What a damaged form becomes: a text of another length (so that a settings object that read the
// file before notices the change).
const QByteArray kSetAside = QByteArrayLiteral("@DamagedValue(");

bool soundStreamValue(const QByteArray& bytes, int version) {
    QDataStream stream(bytes);
    stream.setVersion(version);
    return StatedLength::plainValueFollows(
        stream, {QMetaType::UnknownType, QMetaType::Bool,      QMetaType::Int,        QMetaType::UInt,
                 QMetaType::LongLong,    QMetaType::ULongLong, QMetaType::Double,     QMetaType::Float,
                 QMetaType::QChar,       QMetaType::QString,   QMetaType::QByteArray, QMetaType::QBitArray,
                 QMetaType::QDate,       QMetaType::QTime,     QMetaType::QDateTime,  QMetaType::QUuid,
                 QMetaType::QRect,       QMetaType::QRectF,    QMetaType::QSize,      QMetaType::QSizeF,
                 QMetaType::QPoint,      QMetaType::QPointF});
}

struct Occurrence {
    int at;
    const StreamForm* form;
};

QVector<Occurrence> occurrencesIn(const QByteArray& text) {
    QVector<Occurrence> found;
    for (const StreamForm& form : kStreamForms)
        for (int at = text.indexOf(form.prefix); at >= 0; at = text.indexOf(form.prefix, at + 1))
            found.append({at, &form});
    std::sort(found.begin(), found.end(),
              [](const Occurrence& a, const Occurrence& b) { return a.at < b.at; });
    return found;
}

// Qt turns every line's value into data as it reads the file, also one whose key a later line
// repeats, while only the last can be asked for: in the copy each key line gets a name of its own
// ("L<line>_" before it), so that every value can be found.
QByteArray withKeysOfTheirOwn(const QByteArray& text) {
    QByteArray out;
    out.reserve(text.size() + text.size() / 4);
    int line = 0;
    for (int at = 0; at <= text.size();) {
        int end = at;
        while (end < text.size() && text[end] != '\n' && text[end] != '\r')
            ++end;
        const QByteArray content = text.mid(at, end - at);
        const QByteArray trimmed = content.trimmed();
        const bool continued = at > 1 && text[at - 2] == '\\';
        if (!continued && !trimmed.isEmpty() && trimmed[0] != '[' && trimmed[0] != ';' && trimmed[0] != '#' &&
            content.contains('='))
            out += "L" + QByteArray::number(++line) + "_";
        out += content;
        if (end < text.size())
            out += text[end];
        at = end + 1;
    }
    return out;
}

// The file with one stream form turned into a byte string and every other one into a text, read
// by Qt's own reader: the one byte string among the values is that form's bytes, found under
// its key. False when the form is not a value of its own (part of a text, or a key).
bool streamFormBytes(const QByteArray& text, const QVector<Occurrence>& all, int which, QString* key,
                     QByteArray* bytes) {
    QByteArray copy;
    int from = 0;
    for (int i = 0; i < all.size(); ++i) {
        copy += text.mid(from, all[i].at - from).replace(kBytesForm, kKeptBytes);
        copy += i == which ? kBytesForm : kSetAside;
        from = all[i].at + all[i].form->prefix.size();
    }
    copy += text.mid(from).replace(kBytesForm, kKeptBytes);
    copy = withKeysOfTheirOwn(copy);

    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/k9rx-settings-XXXXXX.ini"));
    if (!file.open() || file.write(copy) != copy.size() || !file.flush())
        return false;
    QSettings settings(file.fileName(), QSettings::IniFormat);
    for (const QString& k : settings.allKeys()) {
        const QVariant value = settings.value(k);
        const QVariantList elements =
            value.userType() == QMetaType::QVariantList ? value.toList() : QVariantList{value};
        for (const QVariant& element : elements)
            if (element.userType() == QMetaType::QByteArray) {
                *key = QString(k).replace(QRegularExpression(QStringLiteral("(^|/)L\\d+_")),
                                          QStringLiteral("\\1"));
                *bytes = element.toByteArray();
                return true;
            }
    }
    return false;
}

// Whether a stream form stands where a value (or an element of a list of values) begins.
bool beginsAValue(const QByteArray& text, int at) {
    int p = at - 1;
    while (p >= 0 && (text[p] == ' ' || text[p] == '\t'))
        --p;
    return p >= 0 && (text[p] == '=' || text[p] == ',');
}

void setAsideDamagedValuesOf(QSettings& settings) {
    if (!setAsideDamagedValues(settings.fileName()).isEmpty())
        settings.sync(); // the changed file is read again
}

} // namespace

std::unique_ptr<QSettings> openProgramSettings() {
    const auto open = [] {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("K9RX"), QStringLiteral("k9rx"));
    };
    // Qt reads a file's values only when one is asked for: the file is checked before that.
    std::unique_ptr<QSettings> settings = open();
    if (!setAsideDamagedValues(settings->fileName()).isEmpty()) {
        settings.reset();
        settings = open();
    }
    return settings;
}

QStringList setAsideDamagedValues(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray text = file.readAll();
    file.close();
    const QVector<Occurrence> all = occurrencesIn(text);
    QStringList keys;
    QVector<int> damaged;
    for (int i = 0; i < all.size(); ++i) {
        QString key;
        QByteArray bytes;
        if (streamFormBytes(text, all, i, &key, &bytes)) {
            if (!soundStreamValue(bytes, all[i].form->version)) {
                damaged.append(i);
                keys.append(key);
            }
        } else if (beginsAValue(text, all[i].at)) {
            // Qt decodes it, yet no key leads to it (a file its reader takes apart in other ways than
            // line by line): set aside unread rather than risk it.
            damaged.append(i);
            keys.append(QStringLiteral("byte %1").arg(all[i].at));
        }
    }
    if (damaged.isEmpty())
        return {};
    // From the end, so that the earlier positions stay as they were found.
    for (auto it = damaged.crbegin(); it != damaged.crend(); ++it)
        text.replace(all[*it].at, all[*it].form->prefix.size(), kSetAside);
    QSaveFile out(fileName);
    const bool written = out.open(QIODevice::WriteOnly) && out.write(text) == text.size() && out.commit();
    qWarning(
        "%s",
        qPrintable(QStringLiteral("The settings file %1 holds damaged values (%2). %3")
                       .arg(QDir::toNativeSeparators(fileName), keys.join(QStringLiteral(", ")),
                            written
                                ? QStringLiteral("They are kept as text and not used.")
                                : QStringLiteral("The file cannot be changed: %1").arg(out.errorString()))));
    return keys;
}

int takeOverOldSettings(QSettings& old, QSettings& program) {
    setAsideDamagedValuesOf(old);
    const QStringList keys = old.allKeys();
    if (keys.isEmpty())
        return 0;
    int taken = 0;
    for (const QString& key : keys)
        if (!program.contains(key)) {
            program.setValue(key, old.value(key));
            ++taken;
        }
    program.sync();
    // The old store is emptied only once the program's own holds everything.
    if (program.status() == QSettings::NoError) {
        old.clear();
        old.sync();
    }
    return taken;
}
