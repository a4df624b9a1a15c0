// The cells of the library lists: each draws one property of one library entry, read afresh at
// every paint, and some let the user change it (the title in place, an on/off value by a click).
#pragma once

#include "ListView.h"
#include "ListViewICell.h"
#include "ListViewTextCellPalette.h"

#include <QFont>
#include <QLineEdit>
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QVariant>

#include <set>

class IMemAPI;

// A line edit that tells when Escape dropped the edit.
class MyLineEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit MyLineEdit(QWidget& parent) : QLineEdit(&parent) {}

signals:
    void editingCancelled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class LibraryListViewCell : public ListView::ICell {
public:
    LibraryListViewCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry)
        : mMemAPI(memAPI), mInfo(info), mFileSide(fileSide), mEntry(entry) {}

    IMemAPI& memapi() const { return mMemAPI; }
    QObject* libInfo() const { return mInfo.data(); }
    bool isFileSide() const { return mFileSide; }
    int libIndex() const { return mEntry; }

protected:
    // The entry's property; a null value without entry object.
    QVariant entryProperty(const char* name) const;
    bool entryValid() const;

private:
    IMemAPI& mMemAPI;
    QPointer<QObject> mInfo;
    bool mFileSide;
    int mEntry;
};

class LibValueTextCell : public LibraryListViewCell {
public:
    LibValueTextCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, int value,
                     const QString& format, Qt::Alignment alignment, const QFont& font,
                     const ListView::TextCellPalette& palette);
    void paint(QPainter& painter, const QRect& rect, bool selected) override;
    QString text() const;

private:
    int mValue;
    QString mFormat;
    Qt::Alignment mAlignment;
    QFont mFont;
    ListView::TextCellPalette mPalette;
};

class LibNamedParamCell : public LibraryListViewCell {
public:
    LibNamedParamCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, const QString& name)
        : LibraryListViewCell(memAPI, info, fileSide, entry), mName(name.toLatin1()) {}
    QString propertyName() const { return QString::fromLatin1(mName); }

protected:
    QVariant namedValue() const { return entryProperty(mName.constData()); }

private:
    QByteArray mName;
};

class LibNamedParamImageCell : public LibNamedParamCell {
public:
    LibNamedParamImageCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, const QString& name,
                           const QPixmap& strip, int frames);
    void paint(QPainter& painter, const QRect& rect, bool selected) override;
    virtual int libParamToImageIndex(int value) const { return value; }
    // The frame the next paint draws.
    int currentFrame() const;

private:
    QPixmap mStrip;
    int mFrames;
};

// Lit when the stored dynamics type suits the first or second processor of the selected channel.
class DynamicsNoCell : public LibNamedParamImageCell {
public:
    DynamicsNoCell(bool first, IMemAPI& memAPI, QObject* info, bool fileSide, int entry, const QPixmap& strip,
                   int frames);
    int libParamToImageIndex(int type) const override;
    // Whether a dynamics type suits a processor of a channel; shared with the recall test.
    static bool typeFits(int type, int selectedChannel, bool firstProcessor);

private:
    bool mFirst;
};

class LibNamedParamTextCell : public LibNamedParamCell {
public:
    LibNamedParamTextCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, const QString& name,
                          Qt::Alignment alignment, const QFont& font,
                          const ListView::TextCellPalette& palette = ListView::TextCellPalette());
    void paint(QPainter& painter, const QRect& rect, bool selected) override;
    virtual QString libParamToString(const QVariant& value) const { return value.toString(); }
    // What the cell shows now; empty for an empty entry.
    QString shownText() const;
    const QFont& font() const { return mFont; }
    const ListView::TextCellPalette& palette() const { return mPalette; }

private:
    Qt::Alignment mAlignment;
    QFont mFont;
    ListView::TextCellPalette mPalette;
};

// The title, edited in place on a double click.
class LibNamedParamEditableTextCell : public QObject, public LibNamedParamTextCell {
    Q_OBJECT
public:
    // Fixed read-only mode.
    LibNamedParamEditableTextCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry,
                                  const QString& name, int maxLength, Qt::Alignment alignment, bool readOnly,
                                  const QFont& font, const ListView::TextCellPalette& palette);
    // Read-only per entry.
    LibNamedParamEditableTextCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry,
                                  const QString& name, int maxLength, Qt::Alignment alignment,
                                  const QFont& font, const ListView::TextCellPalette& palette);
    ~LibNamedParamEditableTextCell() override;

    void doubleClicked(ListView& view, const QRect& rect) override;
    MyLineEdit* editor() const { return mEditor.data(); }

public slots:
    void lineEditEditingFinished();
    void lineEditEditingCancelled();

private:
    void endEdit();

    int mMaxLength;
    bool mPerEntry;
    bool mReadOnly;
    QPointer<MyLineEdit> mEditor;
    QPointer<ListView> mView;
    std::set<int> mSavedRows;
};

class DateTimeCell : public LibNamedParamTextCell {
public:
    DateTimeCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, Qt::Alignment alignment,
                 const QFont& font);
    QString libParamToString(const QVariant& value) const override;
};

class DynamicsTypeCell : public LibNamedParamTextCell {
public:
    DynamicsTypeCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, Qt::Alignment alignment,
                     const QFont& font);
    QString libParamToString(const QVariant& value) const override;
};

class GEQTypeCell : public LibNamedParamTextCell {
public:
    GEQTypeCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, Qt::Alignment alignment,
                const QFont& font);
    QString libParamToString(const QVariant& value) const override;
};

class OutputChTypeCell : public LibNamedParamTextCell {
public:
    OutputChTypeCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, Qt::Alignment alignment,
                     const QFont& font);
    QString libParamToString(const QVariant& value) const override;
};

class LibIndParamCell : public LibraryListViewCell {
public:
    LibIndParamCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, const QString& name)
        : LibraryListViewCell(memAPI, info, fileSide, entry), mName(name.toLatin1()) {}

protected:
    const char* name() const { return mName.constData(); }

private:
    QByteArray mName;
};

// Toggles its property on a click; black for an empty entry.
class LibIndParamOnOffButtonCell : public LibIndParamCell {
public:
    LibIndParamOnOffButtonCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, const QString& name,
                               const QPixmap& strip);
    void paint(QPainter& painter, const QRect& rect, bool selected) override;
    void clicked(ListView& view, const QRect& rect) override;

private:
    QPixmap mStrip;
};

class InputCh48VCell : public LibIndParamCell {
public:
    InputCh48VCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, const QPixmap& strip,
                   int frames);
    void paint(QPainter& painter, const QRect& rect, bool selected) override;
    virtual int libParamToImageIndex(int value) const { return value; }

private:
    QPixmap mStrip;
    int mFrames;
};

namespace NSLibrary {
// Frame i of a strip of frames stacked downwards; a null pixmap for an empty strip.
QPixmap stripFrame(const QPixmap& strip, int frames, int index);
// The box that refuses setting a field of an empty entry: "Not available."
void showNotAvailable(QWidget* parent);
} // namespace NSLibrary
