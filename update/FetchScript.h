#pragma once
// Fetching one file from the update server with the system's FTP client,
// driven by a short shell script "update.sh" in the program folder that
// lives only while the fetch runs.

#include "components/Classes.h"

#include <QString>

// Fetches the plain file name from the server folder into the program
// folder under the same name. Reports nothing: the caller looks for the
// file afterwards. Raises the file-creation error when "update.sh" cannot
// be written, and an error when a setting cannot be handed to the FTP
// client unchanged (a control character in it).
void FetchFromUpdateServer(const QString& fileName);

// The lines of "update.sh" for this file. The account is not among them:
// the script expands the environment variable FetchAccountVariable, which
// holds the client's "user" command for this one run.
TStringList FetchScriptLines(const QString& fileName);
inline constexpr char FetchAccountVariable[] = "TARNELKWOLS_FTP_ACCOUNT";
