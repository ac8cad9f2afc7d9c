/*
 * Supplies the updater's settings, each looked up by key. An environment variable, when set, wins;
 * otherwise the value comes from the per-user INI file "TarnelKwols/updater", or from the
 * setting's fallback when the file lacks the key. Nothing is cached: each getter reopens the file.
 * The FTP folder falls back to its default when empty, and the maximum size falls back to
 * DefaultMaxUpdateSize unless it parses as a positive whole number.
 */
#include "update/UpdateSettings.h"

#include <QSettings>
#include <QStringList>

namespace {

// One setting: its INI key, the environment variable that overrides it, and the text given when
// the file has no such key.
struct Setting {
    const char* iniKey;
    const char* environmentVariable;
    const char* fallback;
};

constexpr Setting kWebHost{"Update/WebHost", "TARNELKWOLS_UPDATE_WEB_HOST", ""};
constexpr Setting kFtpHost{"Update/FtpHost", "TARNELKWOLS_UPDATE_FTP_HOST", ""};
constexpr Setting kFtpPort{"Update/FtpPort", "TARNELKWOLS_UPDATE_FTP_PORT", ""};
// Only the folder has a non-empty fallback; every other setting defaults to empty.
constexpr Setting kFtpFolder{"Update/FtpFolder", "TARNELKWOLS_UPDATE_FTP_FOLDER", "tarnelkwols"};
constexpr Setting kFtpLogin{"Update/FtpLogin", "TARNELKWOLS_UPDATE_FTP_LOGIN", ""};
constexpr Setting kFtpPassword{"Update/FtpPassword", "TARNELKWOLS_UPDATE_FTP_PASSWORD", ""};
constexpr Setting kPublicKey{"Update/PublicKey", "TARNELKWOLS_UPDATE_PUBLIC_KEY", ""};
constexpr Setting kMaxSize{"Update/MaxUpdateSize", "TARNELKWOLS_UPDATE_MAX_SIZE", ""};

QSettings OpenSettings()
{
    return QSettings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("TarnelKwols"),
                     QStringLiteral("updater"));
}

// Read afresh at every use, so an edited file counts at the next check.
QString Value(const Setting& s)
{
    // A variable that is set but empty still wins and yields an empty string.
    if (qEnvironmentVariableIsSet(s.environmentVariable)) return qEnvironmentVariable(s.environmentVariable);
    QSettings settings = OpenSettings();
    const QVariant v = settings.value(QLatin1String(s.iniKey), QString::fromLatin1(s.fallback));
    // An unquoted comma makes Qt read a list; give back what was written.
    if (v.typeId() == QMetaType::QStringList) return v.toStringList().join(u',');
    return v.toString();
}

}  // namespace

QString UpdateWebHost() { return Value(kWebHost); }
QString UpdateFtpHost() { return Value(kFtpHost); }
QString UpdateFtpPort() { return Value(kFtpPort); }
QString UpdateFtpFolder()
{
    // An empty folder would leave the FTP client's "cd" asking for one.
    const QString folder = Value(kFtpFolder);
    return folder.isEmpty() ? QString::fromLatin1(kFtpFolder.fallback) : folder;
}
QString UpdateFtpLogin() { return Value(kFtpLogin); }
QString UpdateFtpPassword() { return Value(kFtpPassword); }
QString UpdatePublicKey() { return Value(kPublicKey); }

qint64 UpdateMaxSize()
{
    bool ok = false;
    // Example: " 1048576 " trims and parses to 1048576; "0", "-5" or "1MB" give the 256 MiB
    // default.
    const qint64 bytes = Value(kMaxSize).trimmed().toLongLong(&ok);
    return ok && bytes > 0 ? bytes : DefaultMaxUpdateSize;
}

QString UpdateSettingsFile() { return OpenSettings().fileName(); }
