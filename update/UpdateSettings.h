#pragma once
// Where the updater finds its server and its publisher's key. Nothing is
// built in: the values come from ~/.config/TarnelKwols/updater.ini (Qt's
// INI form, section [Update]), and an environment variable, when set, wins
// over the file. The updater only reads them.

#include <QString>

// Host name that the connection test pings; shown in the status list.
QString UpdateWebHost();
// Host name of the update FTP server, and its port (empty: the usual 21).
QString UpdateFtpHost();
QString UpdateFtpPort();
// Folder on the FTP server that holds "updates.txt" and the programs.
QString UpdateFtpFolder();
// The FTP account. The password is never shown, logged or written anywhere.
QString UpdateFtpLogin();
QString UpdateFtpPassword();
// The publisher's minisign public key: the base64 line of its .pub file.
QString UpdatePublicKey();

// The most bytes that the offered program may have; a download that passes
// it is ended. A whole number of bytes above 0; anything else gives the
// default, 256 MiB.
qint64 UpdateMaxSize();
inline constexpr qint64 DefaultMaxUpdateSize = 256 * 1024 * 1024;

// The settings file that the values above are read from.
QString UpdateSettingsFile();
