// Builds the menu bar from the add-ons' descriptions of their editors: registers the window
// controls, sorts the entries by group, order and path, makes one menu per title and one action
// per entry, each routed to the window server.
#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class AddOnArchiver;
class CUserInterfaceServer;
class IMemAPI;
struct TAddOnDescriptor;
struct TGP_Information;

class UIElementsBuilder {
public:
    // What separates the levels of a menu path.
    static const QString& levelSeparator();

    UIElementsBuilder(AddOnArchiver& registry, IMemAPI* memAPI, CUserInterfaceServer& server);

    // Runs once the window server has its menu bar; the caller holds the component lock and has
    // let the server set up its default menus.
    void build();

private:
    struct Entry {
        TGP_Information* info;
        TAddOnDescriptor* descriptor;
        int subId;
    };

    void collect(std::vector<Entry>& entries);
    void place(const Entry& entry);
    // The description goes back to its add-on; the descriptor keeps its class identifier.
    static void giveBack(TGP_Information* info, TAddOnDescriptor* descriptor);

    AddOnArchiver& m_registry;
    IMemAPI* m_memAPI;
    CUserInterfaceServer& m_server;
};
