// The patch list page's files: the export of the five files into a folder and the import of one.
#include "IMemAPI.h"
#include "NameListText.h"
#include "PatchList.h"
#include "PlatformUi.h"
#include "export_confirm.h"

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

} // namespace

QString PatchList::startFolder() const {
    return mLastFolder.isEmpty() ? PlatformUi::current().documentsFolder() : mLastFolder;
}

void PatchList::showError(const QString& text) {
    PlatformUi::current().messageBox(QMessageBox::Critical, this, tr("Error"), text, QMessageBox::Ok,
                                     QMessageBox::Ok, QMessageBox::Ok);
}

void PatchList::showNotice(const QString& text) {
    PlatformUi::current().messageBox(QMessageBox::Information, this, tr("K9RX V3"), text, QMessageBox::Ok,
                                     QMessageBox::Ok, QMessageBox::Ok);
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
    mLastFolder = folder;
    QStringList written;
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
    if (written.isEmpty())
        showNotice(tr("No file was written."));
    else
        showNotice(
            tr("Written to the folder:\n%1\n%2").arg(shownPath(folder), written.join(QLatin1Char('\n'))));
}

void PatchList::importCSV() {
    const QPointer<PatchList> alive(this);
    const QString path = PlatformUi::current().getOpenFileName(
        this, tr("Import CSV"), startFolder(), tr("CSV files (*.CSV *.csv);;All files (*)"), nullptr);
    if (!alive || path.isEmpty())
        return;
    mLastFolder = QFileInfo(path).absolutePath();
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
    if (problem.isEmpty()) {
        const int kind = NameListText::kindOfHeader(bytes);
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
    if (report.unusedLines.isEmpty())
        return;
    QStringList lines;
    for (int line : report.unusedLines)
        lines << QString::number(line);
    showNotice(tr("%1 was imported. %n row(s) named no source or name and stay unchanged: line %2.", nullptr,
                  report.unusedLines.size())
                   .arg(info.fileName(), lines.join(QStringLiteral(", "))));
}
