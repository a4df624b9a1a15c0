// The patch list page's files: the export of the five files into a folder and the import of one.
#include "IMemAPI.h"
#include "IPrefsQuery.h"
#include "K9Version.h"
#include "MemIds.h"
#include "NameListText.h"
#include "PatchCommonFunctions.h"
#include "PatchList.h"
#include "PlatformUi.h"
#include "PreferenceIds.h"
#include "TNameObserver.h"
#include "export_confirm.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSaveFile>

namespace {

IMemAPIxtnd* extendedOf(IMemAPI* memAPI) {
    return memAPI ? memAPI->MAPI_xtndInterface(nullptr) : nullptr;
}

QString shownPath(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// A name file's rows carry one four-character word of a channel name ("_03,Kick" in ten bytes
// with the line end); the memory takes no more of a longer name.
constexpr int kNameFileWidth = 4;

bool isNameKind(int kind) {
    return kind == NameListText::kInputNames || kind == NameListText::kStereoNames ||
           kind == NameListText::kEffectNames;
}

// The names of a name file that are longer than the file's field: each as its line, the name and
// what is kept of it.
QStringList cutNames(const QByteArray& text) {
    QByteArray lines = text;
    lines.replace("\r\n", "\n").replace('\r', '\n');
    const QList<QByteArray> rows = lines.split('\n');
    QStringList cut;
    for (int i = 1; i < rows.size(); ++i) {
        QByteArray row = rows[i];
        row.replace('\t', QByteArray());
        const int comma = row.indexOf(',');
        if (comma < 0 || !row.left(comma).trimmed().startsWith('_'))
            continue;
        const QByteArray name = row.mid(comma + 1);
        if (name.mid(kNameFileWidth).trimmed().isEmpty())
            continue;
        cut << QCoreApplication::translate("PatchList", "line %1 \"%2\" became \"%3\"")
                   .arg(i + 1)
                   .arg(QString::fromLatin1(name.trimmed()),
                        QString::fromLatin1(name.left(kNameFileWidth).trimmed()));
    }
    return cut;
}

// The channel names a name file of the kind cuts to its four characters, each as its line, the
// whole name and what the file keeps. The memory keeps a name in two words and the file the first;
// the stereo inputs' names follow the input channels' in the memory. The effect returns' names
// are one word and never cut.
QStringList exportCuts(IMemAPI& memAPI, int kind) {
    if (kind != NameListText::kInputNames && kind != NameListText::kStereoNames)
        return {};
    IMemAPIxtnd* extended = extendedOf(&memAPI);
    QByteArray bytes;
    if (!extended || extended->MAPI_writeNameList(kind, &bytes, nullptr) != 0)
        return {};
    const QList<QByteArray> lines = bytes.split('\n');
    QList<int> rowLines;
    for (int i = 1; i < lines.size(); ++i)
        if (lines[i].startsWith('_'))
            rowLines << i + 1;
    const int first =
        kind == NameListText::kInputNames ? 0 : NSPatchCommon::kInputNameChannels - rowLines.size();
    QStringList cut;
    for (int n = 0; n < rowLines.size(); ++n) {
        const auto word = [&](int param) {
            return TNameObserver::unpackWord(
                memAPI.MAPI_getIndParam(elem::kNameInputChannel, static_cast<short>(param),
                                        static_cast<short>(first + n), false, nullptr));
        };
        const QString kept = word(param::kNameInputChannel::kNameShort1);
        const QString rest = word(param::kNameInputChannel::kNameShort2);
        if (rest.trimmed().isEmpty())
            continue;
        const auto rightTrimmed = [](QString text) {
            while (text.endsWith(QLatin1Char(' ')))
                text.chop(1);
            return text;
        };
        cut << QCoreApplication::translate("PatchList", "line %1 \"%2\" became \"%3\"")
                   .arg(rowLines[n])
                   .arg(rightTrimmed(kept + rest), rightTrimmed(kept));
    }
    return cut;
}

// What a file of the kind holds, as the import notice names it.
QString contentsOf(int kind) {
    switch (kind) {
    case NameListText::kInputNames:
        return QCoreApplication::translate("PatchList", "input channel names");
    case NameListText::kStereoNames:
        return QCoreApplication::translate("PatchList", "stereo input names");
    case NameListText::kEffectNames:
        return QCoreApplication::translate("PatchList", "effect return names");
    case NameListText::kInputPatch:
        return QCoreApplication::translate("PatchList", "the input patch");
    default:
        return QCoreApplication::translate("PatchList", "the output patch");
    }
}

} // namespace

// The folder the program's files last went to or came from, as the session's dialogs start in.
QString PatchList::startFolder() const {
    IMemAPI* api = memapi();
    IPrefsQuery* prefs = api ? api->MAPI_prefs() : nullptr;
    const QString remembered = prefs ? prefs->getProperty(NS_Prefs::kDocumentFolder).toString() : QString();
    if (!remembered.isEmpty() && QFileInfo(remembered).isDir())
        return remembered;
    return mLastFolder.isEmpty() ? PlatformUi::current().documentsFolder() : mLastFolder;
}

void PatchList::rememberFolder(const QString& folder) {
    mLastFolder = folder;
    IMemAPI* api = memapi();
    if (IPrefsQuery* prefs = api ? api->MAPI_prefs() : nullptr)
        prefs->setProperty(NS_Prefs::kDocumentFolder, folder);
}

void PatchList::showError(const QString& text) {
    PlatformUi::current().messageBox(QMessageBox::Critical, this, tr("Error"), text, QMessageBox::Ok,
                                     QMessageBox::Ok, QMessageBox::Ok);
}

void PatchList::showNotice(const QString& text) {
    PlatformUi::current().messageBox(QMessageBox::Information, this, tr(K9RX_PROGRAM_TITLE), text,
                                     QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

int PatchList::saveConfirmation(const QString& folder, int fileIndex) {
    if (fileIndex < 0 || fileIndex >= kFileCount)
        return export_confirm::kCancel;
    QPointer<export_confirm> dialog = new export_confirm(nullptr);
    dialog->setMessage(tr("The file %1/%3 already exists.\nDo you want to overwrite it?")
                           .arg(folder, QString::fromLatin1(kFileNames[fileIndex])));
    const int answer = PlatformUi::current().runDialog(dialog.data());
    if (!dialog)
        return export_confirm::kCancel;
    dialog->deleteLater();
    return answer;
}

int PatchList::writeCSVFile(int fileIndex, QSaveFile& file, QString* error) {
    QString problem;
    QByteArray bytes;
    IMemAPIxtnd* extended = extendedOf(memapi());
    const int kind = kindOfFile(fileIndex);
    if (!extended || kind < 0) {
        problem = tr("The memory offers no lists.");
    } else if (extended->MAPI_writeNameList(kind, &bytes, &problem) != 0) {
        if (problem.isEmpty())
            problem = tr("The memory offers no such list.");
    }
    if (!problem.isEmpty()) {
        if (error)
            *error = problem;
        return kListRefused;
    }
    // Only complete files replace old ones: the save file commits the bytes at once or not at all.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        file.cancelWriting();
        return kWriteFailed;
    }
    return 0;
}

void PatchList::exportCSV() {
    const QPointer<PatchList> alive(this);
    const QString folder = PlatformUi::current().chooseFolder(this, tr("Export CSV"), startFolder());
    if (!alive || folder.isEmpty())
        return;
    rememberFolder(folder);
    QStringList written;
    QStringList cut;
    bool overwriteAll = false;
    for (int index = 0; index < kFileCount; ++index) {
        const QString name = QString::fromLatin1(kFileNames[index]);
        const QString path = QDir(folder).filePath(name);
        if (QFileInfo::exists(path) && !overwriteAll) {
            const int answer = saveConfirmation(folder, index);
            if (!alive)
                return;
            if (answer == export_confirm::kNo)
                continue;
            if (answer == export_confirm::kYesToAll)
                overwriteAll = true;
            else if (answer != export_confirm::kYes)
                break;
        }
        QSaveFile file(path);
        QString error;
        const int result = writeCSVFile(index, file, &error);
        if (result == 0) {
            written << name;
            if (IMemAPI* memAPI = memapi())
                for (const QString& line : exportCuts(*memAPI, kindOfFile(index)))
                    cut << name + QLatin1Char(' ') + line;
            continue;
        }
        // The path stands on a line of its own, so the box never takes it for markup.
        showError(tr("%1 was not written:\n%2\n%3").arg(name, shownPath(path), error));
        if (!alive)
            return;
        // A folder that refuses one file refuses the others too.
        if (result == kWriteFailed)
            break;
    }
    if (written.isEmpty()) {
        showNotice(tr("No file was written."));
        return;
    }
    QString text =
        tr("Written to the folder:\n%1\n%2").arg(shownPath(folder), written.join(QLatin1Char('\n')));
    // The files' format holds four characters of a name: what it cut is said, as the import says it.
    if (!cut.isEmpty())
        text += QStringLiteral("\n\n") +
                tr("A name file holds %1 characters of a name; %n longer name(s) were cut: %2.", nullptr,
                   cut.size())
                    .arg(kNameFileWidth)
                    .arg(cut.join(QStringLiteral(", ")));
    // The file keeps the console's layout of 48 rows; a K9RX-32 has the first 32 of those channels.
    IMemAPIxtnd* extended = extendedOf(memapi());
    if (extended && extended->MAPI_getModelType(nullptr) == 0 &&
        written.contains(QString::fromLatin1(kFileNames[0])))
        text += QStringLiteral("\n\n") +
                tr("%1 has a row for each of 48 input channels, as every console's file has; this K9RX-32 "
                   "has channels 1 to %2, and rows %3 to 48 name none of them.")
                    .arg(QString::fromLatin1(kFileNames[0]))
                    .arg(NameListText::kInputChannels32)
                    .arg(NameListText::kInputChannels32 + 1);
    showNotice(text);
}

void PatchList::importCSV() {
    const QPointer<PatchList> alive(this);
    const QString path = PlatformUi::current().getOpenFileName(
        this, tr("Import CSV"), startFolder(), tr("CSV files (*.CSV *.csv);;All files (*)"), nullptr);
    if (!alive || path.isEmpty())
        return;
    rememberFolder(QFileInfo(path).absolutePath());
    const QFileInfo info(path);
    QString problem;
    QByteArray bytes;
    if (info.isDir()) {
        problem = tr("This is a folder, not a file.");
    } else if (!info.exists()) {
        problem = tr("The file does not exist.");
    } else if (info.size() > NameListText::kMaxFileBytes) {
        problem = tr("The file is larger than 64 KiB.");
    } else if (info.size() == 0) {
        problem = tr("The file is empty.");
    } else {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            problem = file.errorString();
        } else {
            // Never more than the limit, even when the file grew since it was looked at.
            bytes = file.read(NameListText::kMaxFileBytes + 1);
            if (file.error() != QFileDevice::NoError)
                problem = file.errorString();
        }
    }
    TNameListReport report;
    int kind = -1;
    if (problem.isEmpty()) {
        kind = NameListText::kindOfHeader(bytes);
        IMemAPIxtnd* extended = extendedOf(memapi());
        if (kind < 0)
            problem = tr("Line 1 is not the header of a name or patch list.");
        else if (!extended)
            problem = tr("The memory offers no lists.");
        else if (extended->MAPI_readNameList(kind, bytes, &report) != 0)
            problem = report.problem.isEmpty() ? tr("The file was refused.") : report.problem;
    }
    if (!problem.isEmpty()) {
        showError(tr("%1 was not imported:\n%2\n%3").arg(info.fileName(), shownPath(path), problem));
        return;
    }
    QStringList notes;
    if (!report.unusedLines.isEmpty()) {
        QStringList lines;
        for (int line : report.unusedLines)
            lines << QString::number(line);
        notes << tr("%n row(s) named no source or name and stay unchanged: line %1.", nullptr,
                    report.unusedLines.size())
                     .arg(lines.join(QStringLiteral(", ")));
    }
    if (!report.absentLines.isEmpty()) {
        QStringList lines;
        for (int line : report.absentLines)
            lines << QString::number(line);
        notes << tr("This console model has input channels 1 to %1: %n row(s) for the others were left "
                    "out: line %2.",
                    nullptr, report.absentLines.size())
                     .arg(report.present)
                     .arg(lines.join(QStringLiteral(", ")));
    }
    const QStringList cut = isNameKind(kind) ? cutNames(bytes) : QStringList();
    if (!cut.isEmpty())
        notes << tr("A name in this file has %1 characters; %n longer name(s) were cut: %2.", nullptr,
                    cut.size())
                     .arg(kNameFileWidth)
                     .arg(cut.join(QStringLiteral(", ")));
    // Said whether or not anything needs a note: the import is not silent.
    QString taken =
        tr("%1 was imported: %n row(s) of %2", nullptr, report.rows).arg(info.fileName(), contentsOf(kind));
    if (kind != NameListText::kEffectNames)
        taken += report.changed == 0 ? tr(", nothing changed")
                                     : tr(", %n value(s) changed", nullptr, report.changed);
    notes.prepend(taken + QLatin1Char('.'));
    showNotice(notes.join(QLatin1Char(' ')));
}
