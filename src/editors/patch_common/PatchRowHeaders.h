// The row headers of the patch grids: one row frame per channel or bus with its label and its name
// editor, 13 pixels high, 2 apart and 2 more after every fourth row, in step with a grid whose row
// lines run 2, 2, 2, 4. The name editors are bound to the console's names as soon as a memory
// interface is known; rows made before that wait for postInitialise.
#pragma once

#include "CGridLayout.h"

#include <QColor>
#include <QList>
#include <QPointer>

class CNameEditor;
class IMemAPI;

class PatchRowHeaderBase : public NS_Utilities::CGridLayout {
    Q_OBJECT
public:
    // A row frame: the label, a gap of one pixel, the name editor.
    static constexpr int kRowWidth = 121;
    static constexpr int kRowHeight = 13;
    static constexpr int kLabelWidth = 56;
    static constexpr int kEditorLeft = 57;
    static constexpr int kEditorWidth = 64;
    static constexpr int kRowGap = 2;
    static constexpr int kRowsPerBlock = 4;
    static constexpr int kBlockGap = 2;

    IMemAPI* memAPI() const { return mMemAPI; }
    // The group settings of every patch page: one row per line, stacked downwards from (0, 0).
    void setRows(int count);
    // Binds the rows made while no memory interface was known, in creation order; a null or the
    // same interface changes nothing.
    void postInitialise(IMemAPI* memAPI);
    // The name editors made while no memory interface was known; null once a row is gone.
    const QList<QPointer<CNameEditor>>& waitingEditors() const { return mWaiting; }

signals:
    void nameEditorFocusIn(CNameEditor* editor);

protected:
    PatchRowHeaderBase(QObject* parent, IMemAPI* memAPI, bool input);

    QWidget* createWidget(QWidget* frame, QPoint& position, int index, int kind) override;

    // Row counted from 1.
    virtual QColor labelTextColour(int row) const = 0;
    virtual Qt::FocusPolicy editorFocus(int row) const = 0;
    // The name editor's name number for row 1; each next row takes the next number.
    virtual int firstNameNumber() const = 0;

private:
    IMemAPI* mMemAPI;
    QList<QPointer<CNameEditor>> mWaiting;
    bool mInput;
};

// Input channel rows: blue labels that the page fills in, every name editable.
class inputPatchRowHeader : public PatchRowHeaderBase {
    Q_OBJECT
public:
    explicit inputPatchRowHeader(QObject* parent = nullptr, IMemAPI* memAPI = nullptr);

protected:
    QColor labelTextColour(int row) const override;
    Qt::FocusPolicy editorFocus(int row) const override;
    int firstNameNumber() const override;
};

// Bus rows: mixes, matrices and the stereo outputs with orange labels and editable names, then the
// monitor outputs with white labels and names that can't be edited.
class outputPatchRowHeader : public PatchRowHeaderBase {
    Q_OBJECT
public:
    explicit outputPatchRowHeader(QObject* parent = nullptr, IMemAPI* memAPI = nullptr);

    // The last row whose name is edited here (MONO(C)); the monitor rows after it have no name.
    static constexpr int kLastNamedRow = 27;

protected:
    QColor labelTextColour(int row) const override;
    Qt::FocusPolicy editorFocus(int row) const override;
    int firstNameNumber() const override;
};
