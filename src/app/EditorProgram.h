// The program's process objects, built in a fixed order on the GUI thread and taken down again:
// the application server, the MIDI client, the main window, the host with every system port open,
// the editor component connected to it, the menus and the default editor windows. main and the
// tests drive it the same way; the application object is the caller's and goes last.
#pragma once

#include "CompIMPInitialise.h"

#include <QPointer>
#include <QRect>

#include <memory>

class CAppServer;
class CForeignWindowWrapper;

namespace DW2Host {
class ClientIUnknown;
class PortOpenNotifier;
class TVirtualMIDIPortAccessor;
} // namespace DW2Host

class EditorProgram {
public:
    static constexpr int kStartX = 20;
    static constexpr int kStartY = 20;
    static constexpr int kStartWidth = 1020;
    static constexpr int kStartHeight = 700;

    struct Options {
        // Off in tests, which install a virtual MIDI system as the process's client first.
        bool createMidiClient = true;
        // How ports that cannot be opened are told; unset: a warning box.
        std::shared_ptr<DW2Host::PortOpenNotifier> portNotifier;
        CompIMPInitialise::Options component;
        // The part of the screen the main window may grow into; empty: the screen's own.
        QRect screenArea;
    };

    EditorProgram();
    explicit EditorProgram(Options options);
    ~EditorProgram();
    EditorProgram(const EditorProgram&) = delete;
    EditorProgram& operator=(const EditorProgram&) = delete;

    // Everything up to the event loop; the application object exists.
    void start();
    // Shows the main window again and runs the event loop until the last window closes.
    int exec();
    // After the event loop: nothing of the editor runs any more once this returns.
    void shutdown();

    // The program's window icon in the compiled-in image tree.
    static const QString& iconPath();

    CForeignWindowWrapper* mainWindow() const;
    CompIMPInitialise* component() const { return m_component; }
    DW2Host::ClientIUnknown* host() const { return m_host; }
    DW2Host::TVirtualMIDIPortAccessor* ports() const { return m_ports.get(); }

private:
    void openEveryPort();
    void showStartNotices();
    void stopEventDelivery();

    Options m_options;
    CAppServer* m_server = nullptr;
    QPointer<CForeignWindowWrapper> m_window;
    DW2Host::ClientIUnknown* m_host = nullptr;
    std::unique_ptr<DW2Host::TVirtualMIDIPortAccessor> m_ports;
    CompIMPInitialise* m_component = nullptr;
    bool m_started = false;
};

// main: the application object, start-up, the event loop and shutdown; the event loop's code.
int runEditorProgram(int argc, char* argv[]);
