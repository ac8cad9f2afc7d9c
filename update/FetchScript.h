#pragma once
// Fetching one file from the update server with the system's FTP client,
// driven by a short shell script "update.sh" in the program folder that
// lives only while the fetch runs.

#include "components/Classes.h"

#include <QString>

enum class FetchEnd {
    Finished,    // the client ended by itself; whether the file came, the caller looks
    Unfinished,  // ended at its time limit, or the client gave up a stalled transfer
    Stopped,     // ended because the application terminates
};

// Fetches the plain file name from the server folder to localPath, a path
// relative to the program folder (the caller's private place for it). The
// client quits a connection that stalls for 30 s, and is ended after
// timeLimitMs in all; events are handled meanwhile. It runs in a session of
// its own, so it can never ask for input on a terminal. What it prints
// reaches our output with control characters shown as "\xHH".
// Raises the file-creation error when "update.sh" cannot be written, and an
// error when a setting cannot be handed to the FTP client unchanged (a
// control character in it).
FetchEnd FetchFromUpdateServer(const QString& fileName, const QString& localPath, int timeLimitMs);

// The lines of "update.sh" for this file. The account is not among them:
// the script expands the environment variable FetchAccountVariable, which
// holds the client's "user" command for this one run.
TStringList FetchScriptLines(const QString& fileName, const QString& localPath);
inline constexpr char FetchAccountVariable[] = "TARNELKWOLS_FTP_ACCOUNT";

// Seconds of silence after which the client gives a connection up.
inline constexpr int FtpStallSeconds = 30;
