#pragma once
// Fetching one file from the update server with the system's FTP client,
// driven by a short shell script "update.sh" in the program folder that
// lives only while the fetch runs.

#include "components/Classes.h"

#include <QString>

// The fetch script's name in the program folder.
inline constexpr char kFetchScriptName[] = "update.sh";

enum class FetchEnd {
    Finished,    // the client ended by itself; whether the file came, the caller looks
    Unfinished,  // ended at its time limit, or the client gave up a stalled transfer
    TooLarge,    // ended when the file passed its size bound
    Stopped,     // ended because the application terminates
};

// What the client reported of the file's transfer, when it went wrong.
enum class TransferFault {
    None,        // nothing wrong reported (or no transfer began)
    CutOff,      // the server closed the connection before the transfer's end
    NotWritten,  // the client could not write the file here (writeError says why)
    Short,       // fewer bytes came than the server announced
};

struct FetchOutcome {
    FetchEnd end = FetchEnd::Finished;
    TransferFault fault = TransferFault::None;
    QString writeError;     // the system's reason, for NotWritten
    qint64 received = -1;   // bytes the client counted, when it said
    qint64 announced = -1;  // the file's size on the server, when it said
    // The client's line when the server refused the login, a connection
    // could not be made or stalled ("530 Login incorrect."); else empty.
    // Control characters in it are shown as "\xHH".
    QString refusal;
};

// Fetches the plain file name from the server folder to localPath, a path
// relative to the program folder (the caller's private place for it). The
// client quits a connection that stalls for 30 s, and is ended after
// timeLimitMs in all, or at once when the file passes sizeLimit bytes
// (the file then holds sizeLimit bytes); events are handled meanwhile. It
// runs in a session of its own, so it can never ask for input on a
// terminal. What it prints reaches our output with control characters
// shown as "\xHH", up to ClientOutputBound bytes a fetch and then a line
// that the rest was left out. It is asked for the file's size before the
// transfer, so a short transfer shows.
// Raises the file-creation error when the script cannot be written, and an
// error when a setting cannot be handed to the FTP client unchanged (a
// control character in it).
FetchOutcome FetchFromUpdateServer(const QString& fileName, const QString& localPath, int timeLimitMs,
                                   qint64 sizeLimit);

// The lines of "update.sh" for this file. The account is not among them:
// the script expands the environment variable FetchAccountVariable, which
// holds the client's "user" command for this one run.
TStringList FetchScriptLines(const QString& fileName, const QString& localPath);
inline constexpr char FetchAccountVariable[] = "TARNELKWOLS_FTP_ACCOUNT";

// The most of the client's output that reaches ours, for one fetch.
inline constexpr qsizetype ClientOutputBound = 64 * 1024;

// Seconds of silence after which the client gives a connection up.
inline constexpr int FtpStallSeconds = 30;

namespace Testing {
// Lets a test's stalled server be given up sooner.
void SetFtpStallSeconds(int seconds);
}  // namespace Testing
