#pragma once

#include "SmtCategories.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>

class CSmtDataEncoder;
class ToralIMemAPI;

// The console file: one named container of the console's stored blocks, current scene and library
// entries, in the order and under the categories the console reads. It carries the editor's
// remembered administrator password in the administrator field; the console memory's own password
// is never changed by a save or a load. Qt Core only; the progress display is the caller's.
class ConsoleFileCodec {
public:
    static constexpr const char* kName = smt::kProgramName;
    static constexpr std::uint8_t kCategory = 5;
    static constexpr std::int32_t kWrongFile = -7;
    static constexpr std::int32_t kNewerVersion = -9;

    // A record about to be written into the memory: its row's name and id, and the bytes of the
    // file taken so far.
    using Progress = std::function<void(const QString& label, std::int64_t done)>;

    // Which administrator password the file carries. The console file hands the console the
    // editor's remembered one and never changes the memory's; the console image inside an editor
    // file is the session's own, passwords included, and the remembered one never goes there.
    enum class Administrator { Remembered, Session };

    explicit ConsoleFileCodec(ToralIMemAPI& memAPI, Administrator administrator = Administrator::Remembered)
        : mMemAPI(memAPI), mAdministrator(administrator) {}

    // The whole file; 0 or the first failure, which ends the walk.
    std::int32_t save(QByteArray* file);
    // 0 for a console file (or a container without category) whose every record can be read, -7
    // for another container or bytes that are none, -9 for a newer container version, kE_FAIL for
    // an empty file or one cut short or damaged, whose cause problem (may be null) receives.
    static std::int32_t loadTest(const QByteArray& file, QString* problem = nullptr);
    // loadTest's answer, then whether load takes every record: each in a category the console holds
    // (a record of any other would go nowhere once the session is erased for the file), at an entry
    // of its row, with an image the memory takes, its checksum included. Asks the memory, changes
    // nothing; problem names the damaged record or category.
    std::int32_t check(const QByteArray& file, QString* problem = nullptr);
    // Writes every record into the memory, passing over a category without a row; the first
    // failure is answered, later records are still written.
    std::int32_t load(const QByteArray& file, const Progress& progress = Progress());

private:
    std::int32_t saveRecords(CSmtDataEncoder& encoder);

    ToralIMemAPI& mMemAPI;
    Administrator mAdministrator;
};
