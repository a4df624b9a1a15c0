// The base of every document the user saves and opens through file dialogs. It owns the whole
// dialogue: the question whether to save changes, the file dialogs with their filters, the kind
// chosen by the filter, the extension, the starting folder, opening and closing the file, the
// error messages and the dirty and has-file state. A derived document writes and reads its body
// on a data stream, tests a stream before a load, empties itself and records its file name.
#pragma once

#include "ComTypes.h"

#include <QString>
#include <QStringList>

#include <atomic>

class QDataStream;
class QFile;
class QWidget;

namespace NS_Utilities {

class TDocuSaveLoad {
public:
    // Result codes besides the derived operations' own.
    static constexpr HRESULT kOk = 0;
    static constexpr HRESULT kCancelled = kE_ABORT;
    // Files are written and read in this data stream version.
    static constexpr int kStreamVersion = 6;

    TDocuSaveLoad();
    virtual ~TDocuSaveLoad();
    TDocuSaveLoad(const TDocuSaveLoad&) = delete;
    TDocuSaveLoad& operator=(const TDocuSaveLoad&) = delete;

    // Caption of message boxes that have no widget.
    virtual QString DSL_moduleName() const = 0;
    virtual void DSL_newSession() = 0;
    virtual HRESULT DSL_save(QWidget* parent, int unused);
    // Opens the chosen file for reading; a derived document may check more.
    virtual HRESULT DSL_okToLoad(QWidget* parent, int context, QFile& file);
    virtual HRESULT DSL_load(QWidget* parent, int context);
    virtual HRESULT DSL_saveAs(QWidget* parent, int context);
    virtual void DSL_setDocumentDirty(bool dirty);
    virtual bool DSL_documentDirty() const;
    virtual bool DSL_documentHasFile() const;
    // The body of the given kind: 0 or an error code.
    virtual HRESULT DSL_saveViaStream(QDataStream& stream, int kind) = 0;
    virtual HRESULT DSL_loadViaStream(QDataStream& stream, int kind) = 0;
    // Whether the stream holds a loadable document of this kind, before anything is erased.
    virtual HRESULT DSL_loadTest(QDataStream& stream, int kind);
    virtual void DSL_eraseCurrentDocument(int kind) = 0;
    // After every successful save and load: store the path as the document name, set the
    // has-file flag (setDocumentHasFile) and clear the dirty flag.
    virtual void DSL_updateDocumentStatus(QString& path) = 0;
    virtual const char* DSL_hostAppName() const = 0;
    // A word for the document in message box captions; empty here.
    virtual QString DSL_documentKind() const;

    // Registers one kind; the derived constructor calls it once per kind, in kind order.
    void DSL_registerExtension(const QString& extension, const QString& fileTypeName);
    // Replaces a typed extension of one of the kinds (anything else after a full stop is part of
    // the name) by the one of the kind that the selected filter names (kind 0 without a filter) and
    // answers that kind.
    unsigned DSL_appendExt(QString& path, const QString& selectedFilter) const;
    // The filter text of the file dialogs, one entry per kind.
    QString DSL_prompt() const;
    // The document name; an unnamed document is named "Untitled %1" first.
    QString DSL_documentName() const;
    // Back to what a new document object holds: clean, without a file or a name, the next
    // unnamed document numbered 1, no filter chosen and no working folder.
    void DSL_startAsNew();
    // Asks whether to save a dirty document: 0 when the caller may go on.
    HRESULT DSL_discardCurrentDocument(QWidget* parent, int unused);
    void DSL_setWorkingDirectry(const QString& path);
    QString DSL_getWorkingDirectry();
    QString DSL_defaultWorkingDirectory() const;
    static void DSL_pathLastCharacterSlash(QString& path);

    QStringList extensions() const { return mExtensions; }
    // The last save or load said what went wrong in a box of its own: its caller says no more.
    bool DSL_errorShown() const { return mErrorShown; }
    QString lastSelectedFilter() const { return mLastFilter; }
    // The file the last load chose, whether or not it loaded.
    QString DSL_lastLoadPath() const { return mLastLoadPath; }
    // Why the last load test or body read refused its file (cut short, damaged), as the derived
    // document found it; empty when it had no more to say than its result code.
    virtual QString DSL_loadProblem() const { return QString(); }

protected:
    void setDocumentName(const QString& name) { mDocumentName = name; }
    void setDocumentHasFile(bool hasFile) { mHasFile = hasFile; }

private:
    QWidget* ownWidget() const;
    QWidget* widgetFor(QWidget* parent) const;
    QWidget* dialogParent(QWidget* parent) const;
    QString caption(QWidget* widget, const QString& fallback) const;
    // The file a save of the path named writes, and its kind.
    QString fileToWrite(const QString& named, QString& filter, int* kind) const;
    // True when nothing is at path, or the user agrees to replace what is.
    bool replaceAllowed(QWidget* parent, const QString& path) const;
    void showError(QWidget* widget, const QString& text) const;
    // The kind whose extension ends the path, in either case; -1 when none does.
    int kindOfName(const QString& path) const;
    // The file dialogs' filter entry of a kind.
    QString filterOf(int kind) const;
    // The kinds' extensions for a message: ".TKD or .K9R".
    QString extensionsText() const;
    // Writes the body into a temporary file beside path and puts it in place only when the
    // writer succeeded, so that a failed save leaves an existing file as it was.
    HRESULT writeFile(QWidget* parent, const QString& path, int kind);
    HRESULT readBody(QFile& file, int kind);

    std::atomic<bool> mDirty{false};
    std::atomic<bool> mHasFile{false};
    mutable QString mDocumentName;
    QString mLastFilter;
    QString mLastLoadPath;
    QStringList mExtensions;
    QStringList mFileTypeNames;
    mutable int mUntitledCounter = 1;
    QString mWorkingDirectory;
    mutable bool mErrorShown = false;
};

} // namespace NS_Utilities
