// The patch list page's form: the frame of input rows and the frame of output rows, which the
// page's grid builder fills, and the buttons that export the five name and patch files into a
// folder and import one of them. The memory interface and the row slots are the page's.
#pragma once

#include <QWidget>

class CLabelDisplay;
class CNameEditor;
class COnOffButton;
class CPopup;
class IMemAPI;
class QFrame;
class QGridLayout;
class QSaveFile;

class PatchList : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFileCount = 5;
    // File indexes 0 to 4: INNAME, STNAME, FXNAME, INPATCH, OUTPATCH.
    static const char* const kFileNames[kFileCount];
    // What writeCSVFile answers besides 0.
    static constexpr int kListRefused = -1; // the memory has no text for the file (file untouched)
    static constexpr int kWriteFailed = -2; // the file could not be written (the old one stays)

    explicit PatchList(QWidget* parent = nullptr, const char* name = nullptr, Qt::WindowFlags flags = {});

    // The page's memory interface; null before it has one.
    virtual IMemAPI* memapi() const = 0;
    // Asks whether the existing file of the index in the folder may be overwritten: the
    // export_confirm answer (its Cancel, 0, when the question could not be asked).
    virtual int saveConfirmation(const QString& folder, int fileIndex);
    // Writes the file of the index through the save file, which is committed only when complete:
    // 0, kListRefused or kWriteFailed with the reason in *error.
    virtual int writeCSVFile(int fileIndex, QSaveFile& file, QString* error);

    // The name-list kind of the memory interface that a file index stands for.
    static int kindOfFile(int fileIndex);

    QGridLayout* gridLayout = nullptr;
    QFrame* Base = nullptr;
    QFrame* inputFrame = nullptr;
    QFrame* outputFrame = nullptr;
    COnOffButton* exportButton = nullptr;
    COnOffButton* importButton = nullptr;
    // One designed row in each frame, under the built rows: it binds nothing and takes no focus.
    QFrame* baseFrameIn = nullptr;
    CLabelDisplay* chDisplay = nullptr;
    CNameEditor* nameEditor = nullptr;
    CPopup* busPopup = nullptr;
    QFrame* baseFrameOut = nullptr;
    CLabelDisplay* chDisplayOut = nullptr;
    CPopup* busPopupOut = nullptr;

public slots:
    virtual void inWidgetCreated(QWidget* row);
    virtual void outWidgetCreated(QWidget* row);
    virtual void postInitialize();
    virtual void handle_VerticalChange(int pairMode);
    // Asks for a folder and writes the five files into it, asking before each existing file is
    // overwritten; then says which were written.
    void exportCSV();
    // Asks for one file, knows its kind by its header and applies it; a refused file changes
    // nothing and its message names the file and the line.
    void importCSV();

private:
    void showError(const QString& text);
    void showNotice(const QString& text);
    QString startFolder() const;
    // Keeps folder as the one last used, for this list and the program's other file dialogs.
    void rememberFolder(const QString& folder);

    QString mLastFolder;
};
