#include "TDocuSaveLoad.h"

#include "PlatformUi.h"
#include "Utilities.h"

#include <QApplication>
#include <QBuffer>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QWidget>

namespace NS_Utilities {

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("NS_Utilities::TDocuSaveLoad", text);
}

QString fileError(const QFileDevice& file) {
    return QCoreApplication::translate("QFile", file.errorString().toUtf8().constData());
}

} // namespace

TDocuSaveLoad::TDocuSaveLoad() = default;
TDocuSaveLoad::~TDocuSaveLoad() = default;

// ---- state -------------------------------------------------------------------------------------

void TDocuSaveLoad::DSL_setDocumentDirty(bool dirty) {
    mDirty = dirty;
}

bool TDocuSaveLoad::DSL_documentDirty() const {
    return mDirty;
}

bool TDocuSaveLoad::DSL_documentHasFile() const {
    return mHasFile;
}

HRESULT TDocuSaveLoad::DSL_loadTest(QDataStream&, int) {
    return kOk;
}

QString TDocuSaveLoad::DSL_documentKind() const {
    return QString();
}

void TDocuSaveLoad::DSL_startAsNew() {
    DSL_setDocumentDirty(false);
    mHasFile = false;
    mDocumentName.clear();
    mUntitledCounter = 1;
    mLastFilter.clear();
    mWorkingDirectory.clear();
}

QString TDocuSaveLoad::DSL_documentName() const {
    if (mDocumentName.isEmpty())
        mDocumentName = tr("Untitled %1").arg(mUntitledCounter++);
    return mDocumentName;
}

// ---- kinds and filters -------------------------------------------------------------------------

void TDocuSaveLoad::DSL_registerExtension(const QString& extension, const QString& fileTypeName) {
    mExtensions << extension;
    mFileTypeNames << fileTypeName;
}

QString TDocuSaveLoad::DSL_prompt() const {
    QStringList entries;
    for (int i = 0; i < mExtensions.size(); ++i)
        entries << filterOf(i);
    return entries.join(QStringLiteral(";;"));
}

unsigned TDocuSaveLoad::DSL_appendExt(QString& path, const QString& selectedFilter) const {
    // Only one of the kinds' own extensions is replaced: whatever else follows a full stop ("v1.2",
    // "Gig 14.13", "scenes1.bak") belongs to the name, so that no two names typed end in one file.
    const int typed = kindOfName(path);
    if (typed >= 0)
        path.chop(mExtensions.at(typed).size());
    if (mExtensions.isEmpty())
        return 0;
    if (!selectedFilter.isNull()) {
        for (int kind = 0; kind < mExtensions.size(); ++kind) {
            if (selectedFilter.contains(mExtensions.at(kind), Qt::CaseInsensitive)) {
                path += mExtensions.at(kind);
                return static_cast<unsigned>(kind);
            }
        }
    }
    path += mExtensions.first();
    return 0;
}

int TDocuSaveLoad::kindOfName(const QString& path) const {
    for (int kind = 0; kind < mExtensions.size(); ++kind)
        if (path.endsWith(mExtensions.at(kind), Qt::CaseInsensitive) &&
            path.size() > mExtensions.at(kind).size() &&
            path.at(path.size() - mExtensions.at(kind).size() - 1) != QLatin1Char('/'))
            return kind;
    return -1;
}

QString TDocuSaveLoad::filterOf(int kind) const {
    return mFileTypeNames.at(kind) + QStringLiteral("( *") + mExtensions.at(kind) + QStringLiteral(")");
}

QString TDocuSaveLoad::extensionsText() const {
    QStringList names = mExtensions;
    const QString last = names.isEmpty() ? QString() : names.takeLast();
    return names.isEmpty() ? last : names.join(QStringLiteral(", ")) + tr(" or ") + last;
}

// ---- folders -----------------------------------------------------------------------------------

void TDocuSaveLoad::DSL_pathLastCharacterSlash(QString& path) {
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
}

void TDocuSaveLoad::DSL_setWorkingDirectry(const QString& path) {
    const QFileInfo info(path);
    if (path.isEmpty() || info.isRelative()) {
        mWorkingDirectory.clear();
        return;
    }
    QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    if (!QDir(folder).exists()) {
        mWorkingDirectory.clear();
        return;
    }
    DSL_pathLastCharacterSlash(folder);
    mWorkingDirectory = folder;
}

QString TDocuSaveLoad::DSL_getWorkingDirectry() {
    if (mWorkingDirectory.isEmpty() || QFileInfo(mWorkingDirectory).isRelative() ||
        !QDir(mWorkingDirectory).exists()) {
        mWorkingDirectory = DSL_defaultWorkingDirectory();
        DSL_pathLastCharacterSlash(mWorkingDirectory);
    }
    return mWorkingDirectory;
}

QString TDocuSaveLoad::DSL_defaultWorkingDirectory() const {
    return PlatformUi::current().documentsFolder();
}

// ---- dialogs -----------------------------------------------------------------------------------

QWidget* TDocuSaveLoad::ownWidget() const {
    return dynamic_cast<QWidget*>(const_cast<TDocuSaveLoad*>(this));
}

QWidget* TDocuSaveLoad::widgetFor(QWidget* parent) const {
    return parent ? parent : ownWidget();
}

QWidget* TDocuSaveLoad::dialogParent(QWidget* parent) const {
    QWidget* widget = widgetFor(parent);
    if (!widget)
        return nullptr;
    widget->activateWindow();
    return widget->isModal() ? widget : nullptr;
}

QString TDocuSaveLoad::caption(QWidget* widget, const QString& fallback) const {
    const QString kind = DSL_documentKind();
    const QString base = widget ? widget->window()->windowTitle() : fallback;
    if (base.isEmpty())
        return kind;
    return kind.isEmpty() ? base : base + QStringLiteral(" - %1").arg(kind);
}

void TDocuSaveLoad::showError(QWidget* widget, const QString& text) const {
    mErrorShown = true;
    PlatformUi::current().messageBox(QMessageBox::Critical, widget, caption(widget, DSL_moduleName()), text,
                                     QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

HRESULT TDocuSaveLoad::DSL_discardCurrentDocument(QWidget* parent, int) {
    if (mainThreadRunning())
        cancelPopupWidgets();
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) && QApplication::activePopupWidget())
        return kCancelled;
    if (!DSL_documentDirty())
        return kOk;

    QWidget* widget = widgetFor(parent);
    // Only a document with a file has a name the user has seen; the others are asked about as
    // the main window asks when it closes.
    const QString question = mHasFile ? tr("Save changes to ") + DSL_documentName() + QStringLiteral("?")
                                      : tr("Save changes to a file ?");
    const QMessageBox::StandardButton answer = PlatformUi::current().messageBox(
        QMessageBox::Question, widget, caption(widget, tr("Save Changes...")), question,
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes, QMessageBox::Cancel);
    switch (answer) {
    case QMessageBox::Yes:
        return DSL_save(parent, 0);
    case QMessageBox::No:
        mHasFile = false;
        DSL_setDocumentDirty(false);
        return kOk;
    case QMessageBox::Cancel:
        return kCancelled;
    default:
        return kOk;
    }
}

// ---- saving ------------------------------------------------------------------------------------

QString TDocuSaveLoad::fileToWrite(const QString& named, QString& filter, int* kind) const {
    QString path = named;
    *kind = static_cast<int>(DSL_appendExt(path, filter));
    // The file named (opened, or typed with its extension) is written under its own name, whatever
    // the case of its extension.
    if (kindOfName(named) == *kind)
        path = named;
    return path;
}

bool TDocuSaveLoad::replaceAllowed(QWidget* parent, const QString& path) const {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink())
        return true;
    QWidget* widget = widgetFor(parent);
    // The path stands on a line of its own, so the box never takes it for markup.
    const QMessageBox::StandardButton answer = PlatformUi::current().messageBox(
        QMessageBox::Warning, widget, caption(widget, DSL_moduleName()),
        tr("This file already exists:\n%1\nDo you want to replace it?").arg(QDir::toNativeSeparators(path)),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
    return answer == QMessageBox::Yes;
}

HRESULT TDocuSaveLoad::DSL_save(QWidget* parent, int) {
    mErrorShown = false;
    QString path = DSL_documentName();
    QString filter = mLastFilter;
    int kind = 0;
    if (!mHasFile) {
        QString start = DSL_getWorkingDirectry() + QFileInfo(path).fileName();
        // The dialog asks only about the name typed: the file written, its extension added, is
        // asked about here, and a No goes back to the dialog as the desktop's own question does.
        for (;;) {
            const QString answer = PlatformUi::current().getSaveFileName(
                dialogParent(parent), tr("Choose a filename to save under"), start, DSL_prompt(), &filter);
            if (answer.isEmpty())
                return kCancelled;
            // A name typed with one of the kinds' extensions is saved as typed, in that kind, whichever
            // filter is selected, as Open reads it; any other name takes the filter's extension.
            const int typed = kindOfName(answer);
            if (typed >= 0)
                filter = filterOf(typed);
            path = fileToWrite(answer, filter, &kind);
            if (replaceAllowed(parent, path))
                break;
            start = path;
        }
    } else {
        path = fileToWrite(path, filter, &kind);
    }
    const HRESULT result = writeFile(parent, path, kind);
    if (result != kOk)
        return result;
    DSL_updateDocumentStatus(path);
    mLastFilter = filter;
    DSL_setWorkingDirectry(path);
    return kOk;
}

HRESULT TDocuSaveLoad::writeFile(QWidget* parent, const QString& path, int kind) {
    QWidget* widget = widgetFor(parent);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        showError(widget, tr("Could not open '%1' for writing: %2").arg(path, fileError(file)));
        return kE_FAIL;
    }
    HRESULT result;
    {
        QDataStream stream(&file);
        stream.setVersion(kStreamVersion);
        result = DSL_saveViaStream(stream, kind);
    }
    if (result != kOk) {
        file.cancelWriting(); // the temporary file goes, an existing file stays as it was
        DSL_setDocumentDirty(true);
        mHasFile = false;
        return result;
    }
    if (!file.commit()) {
        showError(widget, tr("Document \"%1\" not saved.").arg(path));
        return kE_FAIL;
    }
    return kOk;
}

HRESULT TDocuSaveLoad::DSL_saveAs(QWidget* parent, int context) {
    const bool hadFile = mHasFile;
    mHasFile = false;
    const HRESULT result = DSL_save(parent, context);
    if (failed(result))
        mHasFile = hadFile;
    return result;
}

// ---- loading -----------------------------------------------------------------------------------

HRESULT TDocuSaveLoad::DSL_okToLoad(QWidget* parent, int, QFile& file) {
    // Only a regular file is read: a pipe or a device under a document's name would keep the
    // program waiting in the open, a folder holds no document.
    const QFileInfo info(file.fileName());
    if (!file.isOpen() && info.exists() && !info.isFile()) {
        showError(widgetFor(parent),
                  tr("Could not open '%1': it is not a regular file.").arg(file.fileName()));
        return kE_FAIL;
    }
    if (file.isOpen() || file.open(QIODevice::ReadOnly))
        return kOk;
    showError(widgetFor(parent),
              tr("Could not open '%1' for reading: %2").arg(file.fileName(), fileError(file)));
    return kE_FAIL;
}

HRESULT TDocuSaveLoad::readBody(QFile& file, int kind) {
    QDataStream stream(&file);
    stream.setVersion(kStreamVersion);
    return DSL_loadViaStream(stream, kind);
}

HRESULT TDocuSaveLoad::DSL_load(QWidget* parent, int context) {
    mErrorShown = false;
    const bool wasDirty = DSL_documentDirty();
    HRESULT result = DSL_discardCurrentDocument(parent, context);
    if (result != kOk)
        return result;

    QString filter = QLatin1String("");
    QString path =
        PlatformUi::current().getOpenFileName(dialogParent(parent), tr("Choose a document to load"),
                                              DSL_getWorkingDirectry(), DSL_prompt(), &filter);
    mLastLoadPath = path;
    if (path.isEmpty()) {
        if (wasDirty && !mHasFile)
            DSL_setDocumentDirty(true);
        return kCancelled;
    }
    // The file named is the file opened: its extension, in either case, gives its kind, whichever
    // filter was chosen; a name without one of the kinds' extensions is refused.
    const int kind = kindOfName(path);
    if (kind < 0) {
        showError(widgetFor(parent), tr("Could not open '%1': only files ending in %2 can be opened here.")
                                         .arg(path, extensionsText()));
        DSL_setDocumentDirty(wasDirty);
        return kE_FAIL;
    }
    filter = filterOf(kind);

    QFile file(path);
    result = DSL_okToLoad(parent, context, file);
    if (failed(result)) {
        DSL_setDocumentDirty(wasDirty);
        return result;
    }
    if (!file.isOpen() && !file.open(QIODevice::ReadOnly)) {
        showError(widgetFor(parent), tr("Could not open '%1' for reading: %2").arg(path, fileError(file)));
        DSL_setDocumentDirty(wasDirty);
        return kE_FAIL;
    }
    {
        QDataStream stream(&file);
        stream.setVersion(kStreamVersion);
        result = DSL_loadTest(stream, kind);
    }
    file.seek(0);
    if (result != kOk) {
        DSL_setDocumentDirty(wasDirty);
        return result;
    }

    // A body that fails half way must not cost the user the document: keep it in memory first.
    QByteArray snapshot;
    bool haveSnapshot = false;
    {
        QBuffer buffer(&snapshot);
        buffer.open(QIODevice::WriteOnly);
        QDataStream stream(&buffer);
        stream.setVersion(kStreamVersion);
        haveSnapshot = DSL_saveViaStream(stream, 0) == kOk && stream.status() == QDataStream::Ok;
    }
    const bool dirtyBefore = DSL_documentDirty();
    const bool hasFileBefore = mHasFile;
    const QString nameBefore = mDocumentName;

    DSL_eraseCurrentDocument(kind);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    result = readBody(file, kind);
    file.close();

    if (result != kOk) {
        bool restored = false;
        if (haveSnapshot) {
            DSL_eraseCurrentDocument(0);
            QBuffer buffer(&snapshot);
            buffer.open(QIODevice::ReadOnly);
            QDataStream stream(&buffer);
            stream.setVersion(kStreamVersion);
            restored = DSL_loadViaStream(stream, 0) == kOk;
        }
        // Erasing forgot the file the document came from wherever the document records it;
        // the restored document belongs to that file again.
        if (restored && hasFileBefore) {
            QString path = nameBefore;
            DSL_updateDocumentStatus(path);
        }
        mDocumentName = nameBefore;
        mHasFile = restored && hasFileBefore;
        DSL_setDocumentDirty(restored ? dirtyBefore : true);
        return result;
    }
    DSL_updateDocumentStatus(path);
    mLastFilter = filter;
    DSL_setWorkingDirectry(path);
    return kOk;
}

} // namespace NS_Utilities
