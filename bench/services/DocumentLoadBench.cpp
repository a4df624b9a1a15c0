// Loading a 5 MB document: the in-memory copy taken before the document is erased, the body read,
// and, for a body that fails, the copy read back.
#include "PlatformUi.h"
#include "TDocuSaveLoad.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

constexpr int kDocumentBytes = 5 * 1024 * 1024;

class Document : public NS_Utilities::TDocuSaveLoad {
public:
    Document() { DSL_registerExtension(QStringLiteral(".TKD"), QStringLiteral("Editor File")); }
    // Filled with 'k' while the file holds 'f', and of the same size, so the first load already
    // has a full 5 MB body to copy.
    QByteArray body = QByteArray(kDocumentBytes, 'k');
    bool failRead = false;

    QString DSL_moduleName() const override { return QStringLiteral("K9RX V3 Editor"); }
    void DSL_newSession() override {}
    HRESULT DSL_saveViaStream(QDataStream& stream, int) override {
        stream << body;
        return 0;
    }
    HRESULT DSL_loadViaStream(QDataStream& stream, int) override {
        if (failRead) {
            // Fails once and clears itself, because the copy is read back through this same method
            // and that second read has to succeed.
            failRead = false;
            return kE_FAIL;
        }
        stream >> body;
        return stream.status() == QDataStream::Ok ? 0 : kE_FAIL;
    }
    // Leaves the body empty, so after a failed load its content can come only from the copy.
    void DSL_eraseCurrentDocument(int) override { body.clear(); }
    void DSL_updateDocumentStatus(QString& path) override {
        setDocumentName(path);
        setDocumentHasFile(true);
        DSL_setDocumentDirty(false);
    }
    const char* DSL_hostAppName() const override { return "K9RX V3 Editor"; }
};

// Answers every open dialog with the same file.
class Seam : public PlatformUi {
public:
    QString file;
    QString getOpenFileName(QWidget*, const QString&, const QString&, const QString&,
                            QString* filter) override {
        // The caller may pass no filter. The text carries the description and extension that
        // Document registers.
        if (filter)
            *filter = QStringLiteral("Editor File( *.TKD)");
        return file;
    }
};

void loadDocument(benchmark::State& state, bool failing) {
    int argc = 1;
    char name[] = "bench";
    char* argv[] = {name, nullptr};
    // Local, unlike a static instance: Qt allows one application object at a time, and this one is
    // gone before the next call makes its own.
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    Seam seam;
    seam.file = dir.filePath(QStringLiteral("big.TKD"));
    {
        // The inner block closes the file, and so writes out what is buffered, before the first
        // load opens it.
        QFile file(seam.file);
        file.open(QIODevice::WriteOnly);
        QDataStream stream(&file);
        stream.setVersion(6);
        stream << QByteArray(kDocumentBytes, 'f');
    }
    // Declared after the seam and so destroyed before it, which keeps the pointer it was given
    // valid.
    ScopedPlatformUi scope(&seam);
    Document document;
    for (auto _ : state) {
        // Set again in each iteration, as a failing read clears it.
        document.failRead = failing;
        benchmark::DoNotOptimize(document.DSL_load(nullptr, 0));
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kDocumentBytes);
}

void BM_LoadWithSnapshot(benchmark::State& state) {
    loadDocument(state, false);
}
void BM_FailedLoadRestoresSnapshot(benchmark::State& state) {
    loadDocument(state, true);
}

BENCHMARK(BM_LoadWithSnapshot)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FailedLoadRestoresSnapshot)->Unit(benchmark::kMillisecond);

} // namespace
