#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

class ILibAccessor;
class IMemAPI;

// One entry of one library (kinds 3 to 9), on the console side or the file side of a library
// window, offered as Qt properties. Every accessor call is made under the memory lock, except
// the reads and data writes of lib_buffer. A write of lib_undo undoes every step recorded since
// the list was last emptied; the next write redoes them.
class CToralLibInfoBase : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString lib_title READ lib_title WRITE set_lib_title)
    Q_PROPERTY(bool lib_protect READ lib_protect WRITE set_lib_protect)
    Q_PROPERTY(bool lib_read_only READ lib_read_only)
    Q_PROPERTY(int lib_index_buffer READ lib_index_buffer WRITE set_lib_index_buffer)
    Q_PROPERTY(QByteArray lib_buffer READ lib_buffer WRITE set_lib_buffer)
    Q_PROPERTY(bool lib_clear READ lib_clear WRITE set_lib_clear)
    Q_PROPERTY(bool lib_undo READ lib_undo WRITE set_lib_undo)
    Q_PROPERTY(bool lib_clear_undo READ lib_clear_undo WRITE set_lib_clear_undo)
    Q_PROPERTY(bool lib_valid READ lib_valid)
    Q_PROPERTY(bool lib_has_undo READ lib_has_undo)
    Q_PROPERTY(int lib_recall_lib READ lib_recall_lib WRITE set_lib_recall_lib)
    Q_PROPERTY(int lib_store READ lib_store WRITE set_lib_store)
    Q_PROPERTY(QDateTime lib_data_time READ lib_data_time WRITE set_lib_data_time)
    Q_PROPERTY(bool lib_recallorsafe READ lib_recallorsafe)
    Q_PROPERTY(bool lib_recallsafeonoff READ lib_recallsafeonoff WRITE set_lib_recallsafeonoff)
    Q_PROPERTY(QString lib_recallstoreerr READ lib_recallstoreerr)
    // Empty while the selected channel can take a store or recall of this library; else what the
    // store or recall would answer.
    Q_PROPERTY(QString lib_selection_refusal READ lib_selection_refusal)
    Q_PROPERTY(int lib_type READ lib_type)
    Q_PROPERTY(int lib_ha_phantom READ lib_ha_phantom)

public:
    // One undoable step of an entry.
    class CUndoData {
    public:
        enum eUndoType { eImage = 0, eRecall = 3, eRecallUndone = 4, eTitle = 7, eEmpty = 8 };
        explicit CUndoData(CToralLibInfoBase* owner) : mOwner(owner) {}
        void set(int entry, int type, int value);
        void goDoUndo();
        void Clear() { mValid = false; }
        bool valid() const { return mValid; }
        int type() const { return mType; }

    private:
        // Saves the entry's current image (type 0), or marks it empty (type 8).
        void saveCurrent();

        CToralLibInfoBase* mOwner;
        bool mValid = false;
        QByteArray mImage;
        int mEntry = 0;
        int mType = eImage;
        QString mTitle;
    };

    CToralLibInfoBase(IMemAPI* memAPI, std::unique_ptr<ILibAccessor> accessor, int entry,
                      QObject* parent = nullptr);
    ~CToralLibInfoBase() override;

    QString lib_title() const;
    bool lib_protect() const;
    bool lib_read_only() const;
    int lib_index_buffer() const { return mEntry; }
    QByteArray lib_buffer() const;
    bool lib_clear() const { return false; }
    bool lib_undo() const;
    bool lib_clear_undo() const { return false; }
    bool lib_valid() const;
    bool lib_has_undo() const { return !mUndo.empty(); }
    int lib_recall_lib() const { return 0; }
    int lib_store() const { return 0; }
    QDateTime lib_data_time() const;
    bool lib_recallorsafe();
    bool lib_recallsafeonoff();
    QString lib_recallstoreerr() const;
    QString lib_selection_refusal() const;
    int lib_type() const;
    int lib_ha_phantom() const;

    // The memory lock the accessor calls are made under, and the accessor.
    IMemAPI* mutex() const { return mMemAPI; }
    ILibAccessor* libAccessor() const { return mAccessor.get(); }

    // Adds an undo record unless an undo runs. Every change of the entry comes here first: it
    // takes no step of Edit › Undo, so what was undone there can no longer be redone.
    void addUndo(int type, int value);

public slots:
    void set_lib_title(const QString& title);
    void set_lib_protect(bool on);
    void set_lib_index_buffer(int entry) { mEntry = entry; }
    void set_lib_buffer(const QByteArray& data);
    void set_lib_clear(bool);
    void set_lib_undo(bool);
    void set_lib_clear_undo(bool);
    void set_lib_recall_lib(int value);
    void set_lib_store(int value);
    void set_lib_data_time(const QDateTime& when);
    void set_lib_recallsafeonoff(bool on);

protected:
    // Takes the memory lock for one accessor call (or a few that belong together).
    class Hold {
    public:
        explicit Hold(const CToralLibInfoBase* owner);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        IMemAPI* mMemAPI;
    };

    std::uint16_t entryNumber() const { return static_cast<std::uint16_t>(mEntry); }
    void clearUndoList();
    // A change of the user's that takes no undo step of the session.
    void dropSessionRedo();
    // True, with the reason noted, when the entry holds no data: its fields are not written.
    bool refusedWithoutData();
    // A change of a file-side entry leaves the library's console file with unsaved changes.
    void markFileDirty();
    void refreshRecallSafe();
    // The date stamps after a write: now, or the date the entry had before it.
    void stampNow();
    void stampOwn(const QDateTime& own);

    IMemAPI* mMemAPI;
    std::unique_ptr<ILibAccessor> mAccessor;
    int mEntry;
    std::vector<std::unique_ptr<CUndoData>> mUndo;
    bool mRecallOrSafe = false;
    bool mRecallSafeOnOff = false;
    bool mUndoInProgress = false;
    bool mUndoDirection = true;
};
