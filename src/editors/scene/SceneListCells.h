// The cells of the scene lists: the library cells with the scene's protect rule, the eight focus
// recall groups, the fade switch, the fade time edited in seconds and the console side's
// protect or read-only mark.
#pragma once

#include "IMemAPI.h"
#include "LibraryListCells.h"

#include <QPixmap>

namespace NSScene {
// The text of a fade time stored in tenths of a second: 25 reads "2.5s".
QString fadeTimeText(int tenths);
// The stored value of an edited fade time in seconds: the nearest tenth, as the Scene window's fade
// time box takes it (2.39 is 2.4s); false for a text that is no number and for a time beyond 0.0 to
// 60.0 seconds (nothing is stored then).
bool fadeTimeFromText(const QString& text, int* tenths);
bool fadeTimeFromSeconds(double seconds, int* tenths);
// The focus recall value after a click on the group of mode m, from the value v; -1 when the
// click changes nothing.
int focusAfterClick(int v, int m);
// Whether the group of mode m shows on for the value v, and whether it shows at all.
bool focusShownOn(int v, int m);
bool focusShown(int v, int m);
// Refusals of the scene cells, each a critical box "Error" over the list.
void refuseEdit(QWidget* parent, const QString& text);
// "Protected" when the entry is protected, "Read only" when read-only; empty when editable.
QString editRefusal(const QObject* info);
constexpr int kMaxFadeTenths = 600;
} // namespace NSScene

class SceneNamedParamEditableTextCell : public LibNamedParamEditableTextCell {
    Q_OBJECT
public:
    SceneNamedParamEditableTextCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry,
                                    const QString& name, int maxLength, Qt::Alignment alignment,
                                    const QFont& font, const ListView::TextCellPalette& palette);
    void doubleClicked(ListView& view, const QRect& rect) override;
};

class FadeTimeCell : public SceneNamedParamEditableTextCell {
    Q_OBJECT
public:
    static constexpr int kEditorLength = 6;

    FadeTimeCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry, const QString& name, int maxLength,
                 Qt::Alignment alignment, const QFont& font, const ListView::TextCellPalette& palette);
    ~FadeTimeCell() override;
    void doubleClicked(ListView& view, const QRect& rect) override;
    QString libParamToString(const QVariant& value) const override;
    MyLineEdit* fadeEditor() const { return mEdit.data(); }

public slots:
    void lineEditEditingFinished();
    void lineEditEditingCancelled();

private:
    void restoreView();

    QPointer<MyLineEdit> mEdit;
    QPointer<ListView> mList;
    std::set<int> mRows;
};

class SceneIndParamOnOffButtonCell : public LibIndParamOnOffButtonCell {
public:
    SceneIndParamOnOffButtonCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry,
                                 const IMemAPI::TSingleBaseAddress& address, const QString& name,
                                 const QPixmap& strip);
    void clicked(ListView& view, const QRect& rect) override;
};

class LibFocusParamOnOffButtonCell : public LibIndParamCell {
public:
    enum FocusMode {
        kFocusHeadAmp = 1,
        kFocusInPatch = 2,
        kFocusOutPatch = 4,
        kFocusRack = 8,
        kFocusAll = 15,
        kFocusInput = 16,
        kFocusOutput = 32,
        kFocusWithSend = 64,
    };
    LibFocusParamOnOffButtonCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry,
                                 const QString& name, FocusMode mode, const QPixmap& strip);
    void paint(QPainter& painter, const QRect& rect, bool selected) override;
    void clicked(ListView& view, const QRect& rect) override;
    FocusMode mode() const { return mMode; }

private:
    FocusMode mMode;
    QPixmap mStrip;
};

class SceneParamImageCell : public LibraryListViewCell {
public:
    SceneParamImageCell(IMemAPI& memAPI, QObject* info, bool fileSide, int entry);
    void paint(QPainter& painter, const QRect& rect, bool selected) override;
    virtual int libParamToImageIndex(int value) const { return value; }
    // The frame the last paint chose; -1 before any image was chosen.
    int frame() const { return mStrip.isNull() ? -1 : mFrame; }
    bool showsReadOnly() const { return mReadOnly; }

private:
    bool mReadOnly = false;
    QPixmap mStrip;
    int mFrames = 0;
    int mFrame = 0;
};
