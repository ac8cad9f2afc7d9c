/*
 * Turns outside values into short, safe-to-show excerpts, parses whole numbers and booleans from
 * text, compares and replaces text, draws from one seeded random sequence, checks and makes
 * folders, and starts child programs. Beginning, Excerpt and Quoted share one cutting routine and
 * differ only in whether line separators and direction controls are neutralised. The conversions
 * report bad text through EConvertError, with the text quoted as an excerpt so the message stays
 * small. Random, RestartRandom and the generator share one function-local engine, so every caller
 * advances the same sequence.
 */
#include "components/SysUtils.h"

#include <QFile>
#include <QThread>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <random>
#include <vector>
#include <sys/stat.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

extern char** environ;

// message_ is declared before utf8_ and so is set first; what() points into utf8_, which lives as
// long as the exception.
Exception::Exception(QString message) : message_(std::move(message)), utf8_(message_.toUtf8()) {}

bool IsDirectionControl(QChar c)
{
    const char16_t u = c.unicode();
    // U+061C and U+200E/U+200F are marks, U+202A–U+202E embeddings and overrides, U+2066–U+2069
    // isolates.
    return u == 0x061C || u == 0x200E || u == 0x200F || (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069);
}

namespace {

// The value's characters as shown, one after the other, until the next no
// longer fits; a cut is marked.
QString Cut(const QString& value, bool asWords)
{
    QString shown;
    int lineBreaks = 0;
    qsizetype i = 0;
    while (i < value.size()) {
        const QChar c = value[i];
        // A surrogate pair is taken as one piece so no character is split; a lone high surrogate
        // is taken alone.
        const bool pair = c.isHighSurrogate() && i + 1 < value.size() && value[i + 1].isLowSurrogate();
        QString piece = value.mid(i, pair ? 2 : 1);
        // The count rises before the check, so ten line breaks are kept and the eleventh ends the
        // cut.
        if (c == u'\n' && ++lineBreaks > kExcerptLineBreaks) break;
        if (asWords && (c == QChar::LineSeparator || c == QChar::ParagraphSeparator)) {
            // A box starts a new line at these as well; a line of a game
            // file may hold them.
            piece = QChar(QChar::ReplacementCharacter);
        } else if (asWords && IsDirectionControl(c)) {
            // An escape is six units, all counted against kExcerptLength below.
            piece = QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        }
        // A piece that would pass the limit is dropped whole: with 297 units shown, a six-unit
        // escape stops the cut there.
        if (shown.size() + piece.size() > kExcerptLength) break;
        shown += piece;
        i += pair ? 2 : 1;
    }
    // The ellipsis is added outside the limit, so a cut result can be kExcerptLength + 1 units.
    if (i < value.size()) shown += u'\u2026';
    return shown;
}

}  // namespace

QString Beginning(const QString& value) { return Cut(value, false); }

QString Excerpt(const QString& value) { return Cut(value, true); }

QString Quoted(const QString& value) { return u'"' + Excerpt(value) + u'"'; }

QString LeftToRight(const QString& text) { return text.isRightToLeft() ? u'\u200E' + text : text; }

QString IntToStr(std::int64_t value) { return QString::number(value); }
QString UIntToStr(std::uint32_t value) { return QString::number(value); }

namespace {

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }

int DigitValue(QChar c)
{
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'z') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'Z') return c.unicode() - u'A' + 10;
    // 99 is at least every base, so any other character fails the digit check, trailing blanks
    // included.
    return 99;
}

}  // namespace

bool TryStrToInt(const QString& text, std::int32_t& value)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text[i])) ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < n && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i + 1 < n && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    } else if (i < n && text[i] == u'%') {
        base = 2;
        ++i;
    } else if (i < n && text[i] == u'&') {
        base = 8;
        ++i;
    }
    // A sign or prefix with no digits after it, such as "-" or "0x", fails; value is written only
    // on success.
    if (i >= n) return false;
    std::uint64_t magnitude = 0;
    for (; i < n; ++i) {
        const int d = DigitValue(text[i]);
        if (d >= base) return false;
        magnitude = magnitude * base + d;
        // Decimal must fit the signed range; the other bases take 32 bits.
        const std::uint64_t limit = base == 10 ? (negative ? 0x80000000ull : 0x7FFFFFFFull) : 0xFFFFFFFFull;
        // Checked after every digit, so magnitude stays below 2^36 and never overflows.
        // "-2147483648" passes with limit 0x80000000; "$FFFFFFFF" passes and becomes -1.
        if (magnitude > limit) return false;
    }
    std::uint32_t bits = static_cast<std::uint32_t>(magnitude);
    // Negation wraps in unsigned arithmetic: 0x80000000 stays 0x80000000, giving the smallest
    // int32.
    if (negative) bits = 0u - bits;
    value = static_cast<std::int32_t>(bits);
    return true;
}

std::int32_t StrToInt(const QString& text)
{
    std::int32_t value = 0;
    if (!TryStrToInt(text, value)) throw EConvertError(Quoted(text) + QStringLiteral(" is an invalid integer"));
    return value;
}

namespace {

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// A real number: a sign, digits with an optional fraction (at least one
// digit in all), an optional exponent. Sets zero when every digit before
// the exponent is 0; the exponent cannot make a number zero.
bool ReadsAsNumber(const QString& text, bool& zero)
{
    // No leading blanks are skipped, unlike TryStrToInt.
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
    int digits = 0;
    zero = true;
    for (; i < n && IsDigit(text[i]); ++i, ++digits)
        if (text[i] != u'0') zero = false;
    if (i < n && text[i] == u'.') {
        for (++i; i < n && IsDigit(text[i]); ++i, ++digits)
            if (text[i] != u'0') zero = false;
    }
    // "." or "+" alone holds no digit and is not a number; "1e" fails at the exponent.
    if (digits == 0) return false;
    if (i < n && (text[i] == u'e' || text[i] == u'E')) {
        ++i;
        if (i < n && (text[i] == u'+' || text[i] == u'-')) ++i;
        if (i >= n || !IsDigit(text[i])) return false;
        while (i < n && IsDigit(text[i])) ++i;
    }
    return i == n;
}

}  // namespace

bool SameTextAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        // Only a–z are folded, so "é" and "É" stay different.
        if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
        if (x != y) return false;
    }
    return true;
}

bool StrToBool(const QString& text)
{
    bool zero = false;
    // Numbers are tried first: "0.0e5" is false, "-0.5" true, "1e" falls through and throws.
    if (ReadsAsNumber(text, zero)) return !zero;
    if (SameTextAscii(text, QStringLiteral("TRUE"))) return true;
    if (SameTextAscii(text, QStringLiteral("FALSE"))) return false;
    throw EConvertError(Quoted(text) + QStringLiteral(" is not a valid boolean."));
}

QString BoolToStr(bool value) { return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); }

QString StringReplace(const QString& text, const QString& from, const QString& to, ReplaceFlags flags)
{
    // An empty pattern would match at the same place forever; the text comes back unchanged.
    if (from.isEmpty()) return text;
    QString result;
    qsizetype start = 0;
    for (;;) {
        const qsizetype at = text.indexOf(from, start, Qt::CaseSensitive);
        if (at < 0) break;
        result += QStringView(text).mid(start, at - start);
        result += to;
        // Searching resumes after the match, so replaced text is never matched again: "aaa" with
        // "aa"→"b", All, gives "ba".
        start = at + from.size();
        if (flags == ReplaceFlags::FirstOnly) break;
    }
    result += QStringView(text).mid(start);
    return result;
}

namespace {

constexpr std::uint32_t kRandomStart = 20061215u;  // fixed start: the same game on every run

std::mt19937& Generator()
{
    static std::mt19937 generator(kRandomStart);
    return generator;
}

}  // namespace

std::int32_t Random(std::int32_t bound)
{
    // Drawn before the bound check so every call advances the sequence.
    const std::uint32_t draw = Generator()();
    if (bound <= 0) return 0;
    const auto n = static_cast<std::uint32_t>(bound);
    // Reject the top slice that would favour small results.
    const std::uint32_t limit = 0xFFFFFFFFu - (0xFFFFFFFFu % n + 1) % n;
    std::uint32_t x = draw;
    while (x > limit) x = Generator()();
    return static_cast<std::int32_t>(x % n);
}

void Testing::RestartRandom() { Generator() = std::mt19937(kRandomStart); }

bool FileExists(const QString& path)
{
    struct stat st {};
    // stat follows links, so a link to nothing reports false.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0;
}

bool DirectoryExists(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Makes one level only; fails when the parent is missing or the path exists.
bool CreateDir(const QString& path) { return ::mkdir(QFile::encodeName(path).constData(), 0777) == 0; }

void Sleep(int milliseconds) { QThread::msleep(static_cast<unsigned long>(milliseconds)); }

int RunProgram(const QString& program, const QStringList& arguments) { return RunProgram(program, arguments, {}); }

int RunProgram(const QString& program, const QStringList& arguments, const RunOptions& options)
{
    // posix_spawnp rather than QProcess: the child's output goes straight to
    // ours and nothing of Qt's event loop runs while we wait.
    QList<QByteArray> storage;
    // argv points into storage's bytes, so storage must stay alive until the spawn call returns.
    storage.append(QFile::encodeName(program));
    for (const QString& a : arguments) storage.append(QFile::encodeName(a));
    std::vector<char*> argv;
    for (QByteArray& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    QList<QByteArray> envStorage;
    // Added variables come first; an inherited entry is dropped only when a name matches up to its
    // "=", so "PATH" does not drop "PATHX".
    for (const auto& [name, value] : options.environment) envStorage.append(name + '=' + value);
    std::vector<char*> envp;
    for (QByteArray& e : envStorage) envp.push_back(e.data());
    for (char** e = environ; *e; ++e) {
        bool replaced = false;
        for (const auto& added : options.environment) {
            const QByteArray& name = added.first;
            if (std::strncmp(*e, name.constData(), size_t(name.size())) == 0 && (*e)[name.size()] == '=') {
                replaced = true;
                break;
            }
        }
        if (!replaced) envp.push_back(*e);
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    ::posix_spawn_file_actions_init(&actions);
    const QByteArray folder = QFile::encodeName(options.workingFolder);
    // An empty folder leaves the child in our working folder.
    if (!folder.isEmpty()) ::posix_spawn_file_actions_addchdir_np(&actions, folder.constData());
    // The file-size signal that we ignore is the child's as usual.
    posix_spawnattr_t attributes;
    ::posix_spawnattr_init(&attributes);
    // An ignored signal stays ignored across exec, so SIGXFSZ is reset to default for the child.
    sigset_t defaults;
    ::sigemptyset(&defaults);
    ::sigaddset(&defaults, SIGXFSZ);
    ::posix_spawnattr_setsigdefault(&attributes, &defaults);
    ::posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), envp.data());
    ::posix_spawnattr_destroy(&attributes);
    ::posix_spawn_file_actions_destroy(&actions);
    // posix_spawnp returns an error number rather than setting errno; any failure gives -1.
    if (spawned != 0) return -1;
    int status = 0;
    // A wait broken by a signal is retried; any other error gives -1.
    while (::waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) return -1;
    }
    // A child ended by a signal has no exit status and gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

QString WrappableText(const QString& text)
{
    constexpr int kLongestRun = 40;
    QString shown;
    shown.reserve(text.size() + text.size() / kLongestRun);
    int run = 0;
    for (const QChar c : text) {
        // Any space, a line break too, restarts the run.
        if (c.isSpace()) {
            run = 0;
        } else if (++run > kLongestRun && !c.isLowSurrogate()) {
            shown += u'\u200B';
            run = 1;
        }
        shown += c;
    }
    return shown;
}
