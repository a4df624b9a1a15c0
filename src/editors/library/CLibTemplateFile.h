// The file side of a library page: the library of one kind in a console file (".K9R"), held by the
// memory interface beside the console's library. Opens, saves, saves under a new name and closes
// that file; the file name and the dirty flag live in the memory interface, so a page made later
// shows the same file.
#pragma once

#include "ListView.h"
#include "SmtCategories.h"
#include "TDocuSaveLoad.h"

#include <QPointer>

class IMemAPI;
class IMemAPIxtnd;
class QLabel;

class CLibTemplateFile : public NS_Utilities::TDocuSaveLoad {
public:
    // The container name every library file carries, byte for byte.
    static constexpr const char* kContainerName = smt::kProgramName;
    static constexpr int kContainerNameLength = static_cast<int>(sizeof(K9RX_CONTAINER_NAME) - 1);
    // Results of a read besides 0: a newer container or data version, and a file that holds no
    // library of this kind.
    static constexpr HRESULT kVersionError = -9;
    static constexpr HRESULT kWrongKind = static_cast<HRESULT>(0x8000000Au);
    // A save whose body could not be written.
    static constexpr HRESULT kWriteFailed = static_cast<HRESULT>(0x8000000Bu);
    // Where an entry image holds its data version, big-endian.
    static constexpr int kDataVersionOffset = 16;
    // Larger files are no library file.
    static constexpr qint64 kMaxFileSize = qint64(64) * 1024 * 1024;

    CLibTemplateFile();

    void setListView(ListView* view) { mListView = view; }
    void setMemApi(IMemAPI* memAPI) { mMemAPI = memAPI; }
    void setFileNameDisp(QLabel* display);
    // Takes the kind and the file name and dirty flag the memory interface holds for it.
    void getValues(int kind);
    void setFileName();
    int libKind() const { return mKind; }
    // The record category of a kind in the file; -1 for a kind without library file.
    static int convLibToFileId(int kind);

    void doLoad();
    void doSave();
    void doSaveAs();
    // false when the user cancelled.
    bool doClose(bool empty);
    // Entries of the last load whose numbers lie outside the user entries.
    int skippedEntries() const { return mSkipped; }

    QString DSL_moduleName() const override;
    void DSL_newSession() override {}
    // Every save, also the one that Close and Open offer for unsaved changes: starts in the
    // document folder of the preferences and says when the file could not be written.
    HRESULT DSL_save(QWidget* parent, int context) override;
    HRESULT DSL_okToLoad(QWidget* parent, int context, QFile& file) override;
    void DSL_setDocumentDirty(bool dirty) override;
    bool DSL_documentDirty() const override;
    HRESULT DSL_saveViaStream(QDataStream& stream, int kind) override;
    HRESULT DSL_loadViaStream(QDataStream& stream, int kind) override;
    HRESULT DSL_loadTest(QDataStream& stream, int kind) override;
    void DSL_eraseCurrentDocument(int kind) override;
    void DSL_updateDocumentStatus(QString& path) override;
    const char* DSL_hostAppName() const override;
    QString DSL_documentKind() const override;

private:
    IMemAPIxtnd* xtnd() const;
    HRESULT readStream(QDataStream& stream, bool apply);
    // Whether a record's data version (bytes 16 and 17, big-endian) is above the kind's current one.
    bool newerDataVersion(const unsigned char* data, quint64 length) const;
    bool hasRows() const;
    QWidget* parentWidget() const;
    void workingDirectoryFromPrefs(bool& havePrefs);
    void workingDirectoryToPrefs(bool havePrefs);
    void save(bool as);

    QPointer<ListView> mListView;
    IMemAPI* mMemAPI = nullptr;
    QPointer<QLabel> mDisplay;
    int mKind = 0;
    int mSkipped = 0;
    // Why the last body write failed, from the file device; empty when it did not say.
    QString mWriteError;
};
