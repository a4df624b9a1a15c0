// The bulk part of a synchronisation: current data (pass 1) and library entries (pass 2), row by
// row of the library information table, received entry by entry or sent block by block; entries
// the console holds but the editor does not are cleared there.
#pragma once

#include <QString>

#include <bitset>
#include <cstdint>

class TTotalRecallTask;
struct TCAT_ID_Plus_LibKind;

class TLibTransfer {
public:
    static constexpr int kAttempts = 5;
    static constexpr int kReceiveTimeoutMs = 15000;
    static constexpr int kQuestionTimeoutMs = 10000;
    // Usage bits by entry number modulo this.
    static constexpr int kUsageBits = 512;

    explicit TLibTransfer(TTotalRecallTask& task) : mTask(task) {}

    // Transfers current data and library entries in the direction; answers the jobs. libraryResult
    // receives the first failed current-data reception that did not stop the run.
    int send_receive_libs(std::int32_t& libraryResult, bool upload, std::int32_t& error, bool countOnly);
    // Requests one bulk entry and stores what arrives; up to five attempts, the first retry with
    // fast sync off.
    std::int32_t request_lib(int bulkEntry, const TCAT_ID_Plus_LibKind& row);
    // Sends one entry image.
    std::int32_t send_lib(int bulkEntry, int ackEntry, const TCAT_ID_Plus_LibKind& row,
                          const std::uint8_t* image, std::size_t length);

private:
    using Usage = std::bitset<kUsageBits>;
    // Both answer the row's jobs; done receives how many of its items arrived (or were skipped).
    int currentData(const TCAT_ID_Plus_LibKind& row, std::int32_t& libraryResult, bool upload,
                    std::int32_t& error, bool countOnly, int& done);
    int libraryEntries(const TCAT_ID_Plus_LibKind& row, bool upload, std::int32_t& error, bool countOnly,
                       int& done);
    // Asks the console which entries it holds; set bits: empty there.
    Usage askUsage(const TCAT_ID_Plus_LibKind& row, int lastEntry);
    std::int32_t clearOnConsole(const TCAT_ID_Plus_LibKind& row, int entry);
    void progress(int step, const QString& text);

    TTotalRecallTask& mTask;
};
