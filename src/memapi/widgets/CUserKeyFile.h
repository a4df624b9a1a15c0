#pragma once

#include "TDocuSaveLoad.h"

class ToralIMemAPI;

// The user key document: asks for a file name and writes or reads the user key file through the
// memory interface's codec. Created at start-up beside the memory interface, it installs itself
// as the interface's way of creating a key and removes itself when it goes.
class CUserKeyFile : public NS_Utilities::TDocuSaveLoad {
public:
    explicit CUserKeyFile(ToralIMemAPI* memAPI);
    ~CUserKeyFile() override;

    QString DSL_moduleName() const override;
    const char* DSL_hostAppName() const override;
    void DSL_newSession() override {}
    HRESULT DSL_saveViaStream(QDataStream& stream, int kind) override;
    HRESULT DSL_loadViaStream(QDataStream& stream, int kind) override;
    HRESULT DSL_loadTest(QDataStream& stream, int kind) override;
    void DSL_eraseCurrentDocument(int kind) override;
    void DSL_updateDocumentStatus(QString& path) override;

private:
    HRESULT saveInFolderLastUsed(QWidget* parent);

    ToralIMemAPI* mMemAPI;
};
