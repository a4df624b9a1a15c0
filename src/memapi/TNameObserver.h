#pragma once

#include "TMemProxy.h"

#include <QObject>

#include <atomic>

// Binds a name stored four characters per parameter (the first character in the most significant
// byte) to a name editor. The console stores 8-bit characters, so names travel as Latin-1 in both
// directions.
class TNameObserver : public QObject, public TMemProxy {
    Q_OBJECT
public:
    static constexpr int kLongNameCharacters = 16;

    // The third argument is not kept; every caller passes 0.
    TNameObserver(QObject* parent, const QString& namedAddress, int, int characters);

    static TNameObserver* CreateAndConnect(QObject* editor, const QString& namedAddress, bool longName,
                                           int words, bool fillSpace);

    void connectMemAPI() override;
    void disconnectMemAPI() override;

    int words() const { return mWords; }
    void emitChanges();
    static void emitChanges_bridge(QObject* target);

    // One word of four characters, Latin-1; a character Latin-1 cannot hold becomes '?'.
    static qint32 packWord(const QString& text, int offset, bool fillSpace);
    static QString unpackWord(qint32 word);
    // The name without the spaces that pad it to its full length.
    static QString withoutPadding(const QString& name);

public slots:
    void process(const quint8* rawData, int operation, quint32 extra) override;
    void setLongName(const QString& v) { setName(false, v); }
    void setShortName(const QString& v) { setName(true, v); }
    void setShortNameFromParent();
    void setLongNameFromParent();
    void setName(bool bShortName, const QString& v);
    QString getName() const { return mName; }
    void reloadValues() { process(nullptr, 0, 0); }
    void fillSpace(bool on) { mFillSpace = on; }

signals:
    void nameChange(bool bShortName, const QString& v);
    void nameChange(const QString& v);

private:
    // Reads the name; with schedule, a change posts one emission of the new name.
    void doReloadValues(bool schedule);
    void scheduleEmit();
    void setNameFromParent(bool shortName);
    // Pushes the words as they are now as one undo step, so that Edit > Undo brings the name back.
    void pushUndoStep(IMemAPI& api);

    quint8 mWords = 0;
    std::atomic<int32_t> mPendingEmits{0};
    QString mName;
    bool mFillSpace = true;
};
