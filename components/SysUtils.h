#pragma once
// Basic run-time helpers of the component layer: the error type every
// handler may raise, number text, the program's one random sequence,
// files and folders, and running other programs.

#include <QString>
#include <QStringList>
#include <cstdint>
#include <exception>

// The error that reaches the application's error box when it escapes an
// event handler. Its message is what the box shows.
class Exception : public std::exception {
public:
    explicit Exception(QString message);
    const QString& Message() const { return message_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString message_;
    QByteArray utf8_;
};

// Raised by the text-to-value conversions.
class EConvertError : public Exception {
public:
    using Exception::Exception;
};

// Raised when a file cannot be opened, created or written.
class EFileError : public Exception {
public:
    using Exception::Exception;
};

// Raised when a list is read past its end.
class EListError : public Exception {
public:
    using Exception::Exception;
};

// The beginning of a value from outside (a file, a player, a server), as
// a field shows it: its first kExcerptLength characters and
// kExcerptLineBreaks line breaks at most, a cut marked with "…", never
// splitting a character; so whatever shows it stays small and quick.
constexpr qsizetype kExcerptLength = 300;
constexpr int kExcerptLineBreaks = 10;
QString Beginning(const QString& value);
// A value from outside as the program's own words quote it (boxes,
// captions, status lines, output): its beginning, with Unicode's line and
// paragraph separators shown as U+FFFD and its direction controls as
// visible escapes ("\u202e"), so that it can neither break the line nor
// turn the words around it. Escapes count towards kExcerptLength.
QString Excerpt(const QString& value);
// Unicode's explicit direction controls (Bidi_Control): marks, embeddings,
// overrides and isolates; an excerpt shows each as "\u202e".
bool IsDirectionControl(QChar c);
// The excerpt in double quotes.
QString Quoted(const QString& value);
// Text laid out left to right, as the program's words read. Qt takes a
// paragraph's direction from its first letter, so a value of right-to-left
// letters at the start would put the words after it on its left; a
// left-to-right mark first keeps them in place. Other text is unchanged.
QString LeftToRight(const QString& text);

QString IntToStr(std::int64_t value);
QString UIntToStr(std::uint32_t value);

// Whole numbers from text: leading blanks and tabs, a sign, then decimal
// (signed 32-bit range) or "$", "0x", "0X" hexadecimal, "%" binary, "&" octal
// (up to 32 bits, the top bit making the number negative).
std::int32_t StrToInt(const QString& text);
bool TryStrToInt(const QString& text, std::int32_t& value);

// Whether two texts are the same with the case of ASCII letters ignored;
// every other character must match exactly (no other folding).
bool SameTextAscii(const QString& a, const QString& b);

// A real number (fraction and exponent optional) is true unless it is zero;
// otherwise "TRUE" or "FALSE", ASCII case ignored.
bool StrToBool(const QString& text);
QString BoolToStr(bool value);  // "TRUE" or "FALSE"

enum class ReplaceFlags { FirstOnly, All };
// FirstOnly replaces the leftmost occurrence; All replaces every occurrence
// found in one left-to-right pass over the original text. Case matters.
QString StringReplace(const QString& text, const QString& from, const QString& to,
                      ReplaceFlags flags = ReplaceFlags::FirstOnly);

// The one pseudo-random sequence of the program: a fixed start, so every run
// draws the same numbers. Uniform over 0..bound-1; 0 for a bound of 0 or
// less. Every call takes the next number of the sequence, a bound of 0 too.
std::int32_t Random(std::int32_t bound);
namespace Testing {
// Starts the sequence again, as a new run of the program does.
void RestartRandom();
}  // namespace Testing

// A status query on the path succeeds (symbolic links followed); any kind
// of entry counts, a folder too.
bool FileExists(const QString& path);
// A status query succeeds and finds a folder.
bool DirectoryExists(const QString& path);
// Makes one folder (0777 less the file-creation mask); true on success.
bool CreateDir(const QString& path);

// Waits, handling nothing.
void Sleep(int milliseconds);

// Starts a program found on the search path with exactly these arguments,
// no shell in between, and waits for it. Its output goes to ours.
// Returns its exit status, or -1 when it could not be started or was killed.
int RunProgram(const QString& program, const QStringList& arguments);

// The same, started in another working folder and with variables added to
// (or replacing those of) our environment, for this one child only.
struct RunOptions {
    QString workingFolder;
    QList<QPair<QByteArray, QByteArray>> environment;
};
int RunProgram(const QString& program, const QStringList& arguments, const RunOptions& options);

// Text shown where it wraps at blanks only (a box, a wrapping list): a
// zero-width space after every 40 characters without a blank lets a long
// run (a value of digits, a path) wrap there too; nothing of it is seen.
QString WrappableText(const QString& text);
