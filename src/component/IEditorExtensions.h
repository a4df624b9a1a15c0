// The interface every editor window implements beside its Qt class. The window server reaches an
// editor's private state, its binding to the memory interface and its add-on only through it.
#pragma once

#include "ComTypes.h"

class IGenericEditorPluginInterface;
class IMemAPI;
class QVariant;

// The dynamic property (true) of an editor window that an editor file's Open must build anew
// rather than keep open and read again: its pages are made for the data it was built with.
constexpr char kEditorBuiltAnewOnOpen[] = "editorBuiltAnewOnOpen";

// The dynamic property (true) of the workspace frame of an editor window that the window server
// put at a given place (a saved window list's): a window that moves itself into view when it is
// shown leaves such a place as it is.
constexpr char kEditorFramePlaced[] = "editorFramePlaced";

// Saving and restoring the window's private state with the window state of the editor file.
class IPersistPrivateData {
public:
    // Stores the private state in *state (left invalid when there is none); 0.
    virtual HRESULT ppd_save(QVariant* state) = 0;
    // Restores the state that ppd_save stored; 0.
    virtual HRESULT ppd_load(const QVariant* state) = 0;

protected:
    // Never deleted through the interface: the window belongs to the workspace.
    ~IPersistPrivateData() = default;
};

class IEditorExtensionsBase : public IPersistPrivateData {
protected:
    ~IEditorExtensionsBase() = default;
};

class IEditorExtensions : public IEditorExtensionsBase {
public:
    // Binds the window to the memory interface after it has been created.
    virtual HRESULT EX_postInitialize(IMemAPI* memAPI) = 0;
    // Runs a dialog modally; the common implementation executes it and answers 0.
    virtual HRESULT EX_execute() = 0;
    // *module = the add-on that made the window; kE_FAIL when there is none or module is null.
    virtual HRESULT EX_module(IGenericEditorPluginInterface** module) = 0;

protected:
    ~IEditorExtensions() = default;
};
