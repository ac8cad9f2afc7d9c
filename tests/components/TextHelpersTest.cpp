// The text helpers that game files are read and written with.

#include "components/Classes.h"
#include "components/Graphics.h"
#include "components/SysUtils.h"

#include "support/Printers.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <ostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The message of the error that a call raises, or "" when it raises none.
template <class F>
QString ErrorOf(F&& call)
{
    try {
        call();
    } catch (const Exception& e) {
        // Only Exception is caught; any other exception leaves ErrorOf and fails the test through
        // gtest.
        return e.Message();
    }
    return {};
}

}  // namespace

// ---- TStringList ----

struct SplitCase {
    const char* bytes;
    QStringList lines;
};
// gtest prints a failing parameter with this; PrintToString escapes the bytes, so CR and LF are
// visible.
void PrintTo(const SplitCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.bytes)); }

class StringListSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(StringListSplit, LinesBreakAtCrLfOrCrLfWithNoEmptyLastLine)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    // The bytes go into a real file so that LoadFromFile itself does the splitting.
    WriteAll(path, GetParam().bytes);
    TStringList list;
    list.LoadFromFile(path);
    EXPECT_EQ(list.Lines(), GetParam().lines);
}

// A lone CR, a lone LF and CRLF each end one line, and LF followed by CR is two breaks, so a\n\rb
// holds an empty line. A break at the end adds no empty line, yet a file of one LF is one empty
// line and two LFs are two. Spaces and tabs are kept, and the bytes are read as UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Files, StringListSplit,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"a", {"a"}}, SplitCase{"a\n", {"a"}}, SplitCase{"a\r", {"a"}},
                      SplitCase{"a\r\n", {"a"}}, SplitCase{"a\nb", {"a", "b"}}, SplitCase{"a\rb\r\nc\nd", {"a", "b", "c", "d"}},
                      SplitCase{"\n", {""}}, SplitCase{"\n\n", {"", ""}}, SplitCase{"a\n\r\nb", {"a", "", "b"}},
                      SplitCase{"a\n\rb", {"a", "", "b"}}, SplitCase{"a\r\r\n", {"a", ""}},
                      SplitCase{" x = 1 \t\n", {" x = 1 \t"}}, SplitCase{"Gr\xc3\xbc\xc3\x9f" "e\n", {QStringLiteral(u"Grüße")}}));

TEST(StringList, SaveWritesEveryLineWithLineFeedAndReplacesTheOldContent)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("out.txt"));
    // The old content is longer than the new and ends in CRLFs, so a save that only overwrote the
    // start would leave its tail behind.
    WriteAll(path, "a much longer old content that must go\r\n\r\n");
    TStringList list;
    list.Add(QStringLiteral("[General]"));
    list.Add(QString());
    list.Add(QStringLiteral(u"Name=Jürgen"));
    list.SaveToFile(path);
    // Every line, the last and the empty one too, ends in a single LF, and ü is written as the
    // UTF-8 bytes C3 BC.
    EXPECT_EQ(ReadAll(path), QByteArray("[General]\n\nName=J\xc3\xbcrgen\n"));

    TStringList empty;
    // Saving an empty list leaves a file of zero bytes, not the previous content.
    empty.SaveToFile(path);
    EXPECT_EQ(ReadAll(path), QByteArray());
}

TEST(StringList, NewFileGetsReadWriteLessTheCreationMask)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("new.txt"));
    // With the mask at 022 the new file must get 0666 less 022, that is 0644; the old mask is put
    // back before any check can return early.
    const mode_t old = ::umask(022);
    TStringList list;
    list.Add(QStringLiteral("x"));
    list.SaveToFile(path);
    ::umask(old);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);
}

// The new content replaces the old file in one step; the file is still
// the user's: a link stays a link, and its permissions stay.
TEST(StringList, ReplacedFileKeepsItsLinkAndPermissions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("games")));
    const QString target = dir.filePath(QStringLiteral("games/real.TKX"));
    const QString link = dir.filePath(QStringLiteral("link.TKX"));
    WriteAll(target, "old\n");
    ASSERT_EQ(::chmod(QFile::encodeName(target).constData(), 0600), 0);
    // The link's target is relative, so it is resolved from the link's own folder.
    ASSERT_TRUE(QFile::link(QStringLiteral("games/real.TKX"), link));

    TStringList list;
    list.Add(QStringLiteral("new"));
    list.SaveToFile(link);

    // Saving through the link writes into its target: the link is not replaced by a plain file.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(ReadAll(target), QByteArray("new\n"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(target).constData(), &st), 0);
    // The target keeps its 0600 instead of the mode a newly created file would get.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST(StringList, ReadingPastTheEndNamesTheIndex)
{
    TStringList list;
    // An empty list has no index 0; the message gives the index as passed, negative ones included.
    EXPECT_EQ(ErrorOf([&] { list.Strings(0); }), QStringLiteral("List index (0) out of bounds"));
    list.Add(QStringLiteral("a"));
    EXPECT_EQ(list.Strings(0), QStringLiteral("a"));
    EXPECT_EQ(ErrorOf([&] { list.Strings(1); }), QStringLiteral("List index (1) out of bounds"));
    // SetStrings checks the index the same way as Strings.
    EXPECT_EQ(ErrorOf([&] { list.SetStrings(22, {}); }), QStringLiteral("List index (22) out of bounds"));
    EXPECT_EQ(ErrorOf([&] { list.Strings(-1); }), QStringLiteral("List index (-1) out of bounds"));
}

TEST(StringList, FileThatCannotBeOpenedOrCreatedIsNamedInTheError)
{
    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("no such file.TKX"));
    TStringList list;
    // A missing file and a folder both fail to open, and the message quotes the full path.
    EXPECT_EQ(ErrorOf([&] { list.LoadFromFile(missing); }),
              QStringLiteral("Unable to open file \"%1\"").arg(missing));
    EXPECT_EQ(ErrorOf([&] { list.LoadFromFile(dir.path()); }),
              QStringLiteral("Unable to open file \"%1\"").arg(dir.path()));

    list.Add(QStringLiteral("x"));
    const QString noFolder = dir.filePath(QStringLiteral("nowhere/game.TKX"));
    // A file in a folder that does not exist cannot be created; the message says create, not open.
    EXPECT_EQ(ErrorOf([&] { list.SaveToFile(noFolder); }),
              QStringLiteral("Unable to create file \"%1\"").arg(noFolder));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder.TKX")));
    const QString folder = dir.filePath(QStringLiteral("folder.TKX"));
    EXPECT_EQ(ErrorOf([&] { list.SaveToFile(folder); }), QStringLiteral("Unable to create file \"%1\"").arg(folder));
    // Failing to save over a folder leaves the folder where it was.
    EXPECT_TRUE(QFileInfo(folder).isDir());
}

// A full disk, made real with a file-size limit: the write fails after the
// file was created. The error is raised and the old file stays whole.
TEST(StringList, FailedWriteIsReportedAndLeavesTheOldFileWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("game.TKX"));
    WriteAll(path, "old\n");
    TStringList list;
    // Each line is 34 characters plus a LF, so the content is 3500 bytes, far above the 64-byte
    // limit set below.
    for (int i = 0; i < 100; ++i) list.Add(QStringLiteral("a line that takes room on the disk"));

    // Past the file-size limit the system sends SIGXFSZ, which by default ends the process;
    // ignored, the write fails with an error instead.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit small = old;
    // Only the soft limit drops to 64 bytes, so it can be raised back to the old value; the old
    // file's 4 bytes stay under it.
    small.rlim_cur = 64;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const QString error = ErrorOf([&] { list.SaveToFile(path); });
    // The limit is restored before the checks below, which may stop the test early.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &old), 0);

    // Only the start is compared, since the message may go on after the quoted path.
    EXPECT_TRUE(error.startsWith(QStringLiteral("Unable to write file \"%1\"").arg(path))) << error.toStdString();
    EXPECT_EQ(ReadAll(path), QByteArray("old\n"));
    // QDir::Hidden is included so that a leftover file whose name begins with a dot would also be
    // listed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("game.TKX")})
        << "no half-written file is left beside it";
}

// ---- StrToInt ----

struct IntCase {
    const char* text;
    bool valid;
    std::int32_t value;
};
void PrintTo(const IntCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.text)); }

class WholeNumbers : public ::testing::TestWithParam<IntCase> {};

TEST_P(WholeNumbers, ReadAsTheGameFileWritesAndAsUsersType)
{
    const IntCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    if (c.valid) {
        EXPECT_EQ(StrToInt(text), c.value);
    } else {
        EXPECT_EQ(ErrorOf([&] { StrToInt(text); }), u'"' + text + QStringLiteral("\" is an invalid integer"));
        // On failure TryStrToInt returns false and leaves the target as it was, so 77 must remain.
        std::int32_t untouched = 77;
        EXPECT_FALSE(TryStrToInt(text, untouched));
        EXPECT_EQ(untouched, 77);
    }
}

// Leading spaces and tabs are skipped but not a leading newline, and nothing may follow the
// digits. Decimal must fit int32 exactly, while $ and 0x hex, % binary and & octal take any 32-bit
// pattern and wrap into negatives: $FFFFFFFF is -1, $80000000 is -2147483648, and &37777777777,
// thirty-two one bits, is -1. Leading zeros do not count towards that width, so $0000000000FF is
// 255. Only ASCII digits count.
INSTANTIATE_TEST_SUITE_P(
    Texts, WholeNumbers,
    ::testing::Values(
        IntCase{"0", true, 0}, IntCase{"65", true, 65}, IntCase{"+7", true, 7}, IntCase{"-3", true, -3},
        IntCase{"007", true, 7}, IntCase{"  \t 12", true, 12}, IntCase{"\t-12", true, -12},
        IntCase{"2147483647", true, 2147483647}, IntCase{"-2147483648", true, std::int32_t(-2147483647 - 1)},
        IntCase{"2147483648", false, 0}, IntCase{"-2147483649", false, 0}, IntCase{"99999999999999999999", false, 0},
        IntCase{"$3", true, 3}, IntCase{"$ff", true, 255}, IntCase{"$000000FF", true, 255}, IntCase{"0x1F", true, 31},
        IntCase{"0X1f", true, 31}, IntCase{"-$10", true, -16}, IntCase{"$FFFFFFFF", true, -1},
        IntCase{"$80000000", true, std::int32_t(-2147483647 - 1)}, IntCase{"$1FFFFFFFF", false, 0},
        IntCase{"$0000000000FF", true, 255}, IntCase{"%101", true, 5}, IntCase{"%2", false, 0},
        IntCase{"&17", true, 15}, IntCase{"&8", false, 0}, IntCase{"&37777777777", true, -1},
        IntCase{"", false, 0}, IntCase{" ", false, 0}, IntCase{"-", false, 0}, IntCase{"$", false, 0},
        IntCase{"0x", false, 0}, IntCase{"12 ", false, 0}, IntCase{"1 2", false, 0}, IntCase{"abc", false, 0},
        IntCase{"1.0", false, 0}, IntCase{"+-1", false, 0}, IntCase{"- 1", false, 0}, IntCase{"\n1", false, 0},
        IntCase{"PlayerOneUp=81", false, 0}, IntCase{"\xd9\xa3", false, 0} /* Arabic-Indic three */,
        IntCase{"\xef\xbc\x91", false, 0} /* fullwidth one */));

TEST(WholeNumbers, WrittenSignedDecimal)
{
    EXPECT_EQ(IntToStr(-3), QStringLiteral("-3"));
    EXPECT_EQ(IntToStr(255), QStringLiteral("255"));
    // The lowest int32 must come out in full as -2147483648.
    EXPECT_EQ(IntToStr(std::int32_t(-2147483647 - 1)), QStringLiteral("-2147483648"));
}

// ---- SameTextAscii ----

struct SameTextCase {
    const char* a;
    const char* b;
    bool same;
};
void PrintTo(const SameTextCase& c, std::ostream* os)
{
    *os << ::testing::PrintToString(std::string(c.a)) << " vs " << ::testing::PrintToString(std::string(c.b));
}

class SameText : public ::testing::TestWithParam<SameTextCase> {};

// Only the case of a to z is ignored: the neighbours of the letters, other
// scripts' cases and every other folding still tell texts apart.
TEST_P(SameText, OnlyAsciiLettersMatchWithoutCase)
{
    const SameTextCase& c = GetParam();
    const QString a = QString::fromUtf8(c.a), b = QString::fromUtf8(c.b);
    EXPECT_EQ(SameTextAscii(a, b), c.same);
    // Both orders are checked, so the comparison must be symmetric.
    EXPECT_EQ(SameTextAscii(b, a), c.same);
}

// The curly brace and bracket, and the backtick and at sign, differ by 0x20 just as a lower-case
// letter and its capital do, so a comparison that only masked that bit would call them the same.
// Nor is any non-ASCII case mapping applied, nor is ß expanded to SS.
INSTANTIATE_TEST_SUITE_P(
    Texts, SameText,
    ::testing::Values(SameTextCase{"clRed", "CLRED", true}, SameTextCase{"Choose...", "cHOOSE...", true},
                      SameTextCase{"", "", true}, SameTextCase{"a", "", false}, SameTextCase{"abc", "abd", false},
                      SameTextCase{"{", "[", false}, SameTextCase{"`", "@", false},
                      SameTextCase{"\xc3\xa4", "\xc3\x84", false},   // ä, Ä
                      SameTextCase{"i", "\xc4\xb0", false},          // i, dotted capital I
                      SameTextCase{"\xc4\xb1", "I", false},          // dotless i, I
                      SameTextCase{"stra\xc3\x9f" "e", "STRASSE", false}));

// ---- StrToBool ----

struct BoolCase {
    const char* text;
    bool valid;
    bool value;
};
void PrintTo(const BoolCase& c, std::ostream* os) { *os << ::testing::PrintToString(std::string(c.text)); }

class Booleans : public ::testing::TestWithParam<BoolCase> {};

TEST_P(Booleans, NumbersAreTrueUnlessZeroThenTrueOrFalseInAnyCase)
{
    const BoolCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // Valid texts give their value; any other text raises an error quoting it, ending in a full
    // stop unlike the integer message.
    if (c.valid)
        EXPECT_EQ(StrToBool(text), c.value) << c.text;
    else
        EXPECT_EQ(ErrorOf([&] { StrToBool(text); }), u'"' + text + QStringLiteral("\" is not a valid boolean."));
}

// TRUE and FALSE are read in any ASCII case but with no space before or after. Any other text must
// be a decimal number with an optional sign, fraction and exponent; it is false only when zero, so
// 1e-999, far too small for a double, is still true. Hex, inf and nan are not numbers here.
INSTANTIATE_TEST_SUITE_P(
    Texts, Booleans,
    ::testing::Values(BoolCase{"TRUE", true, true}, BoolCase{"FALSE", true, false}, BoolCase{"true", true, true},
                      BoolCase{"fAlSe", true, false}, BoolCase{"1", true, true}, BoolCase{"0", true, false},
                      BoolCase{"2.5", true, true}, BoolCase{"0.0", true, false}, BoolCase{"-1", true, true},
                      BoolCase{"+0", true, false}, BoolCase{".5", true, true}, BoolCase{"5.", true, true},
                      BoolCase{"1e3", true, true}, BoolCase{"0E+9", true, false}, BoolCase{"1e-999", true, true},
                      BoolCase{"1e999", true, true}, BoolCase{"yes", false, false}, BoolCase{"", false, false},
                      BoolCase{"T", false, false}, BoolCase{" TRUE", false, false}, BoolCase{"TRUE ", false, false},
                      BoolCase{".", false, false}, BoolCase{"1e", false, false}, BoolCase{"e5", false, false},
                      BoolCase{"$1", false, false}, BoolCase{"inf", false, false}, BoolCase{"nan", false, false},
                      BoolCase{"FAL\xc5\xbf" "E", false, false} /* long s folds to s in Unicode */));

TEST(Booleans, WrittenInCapitals)
{
    EXPECT_EQ(BoolToStr(true), QStringLiteral("TRUE"));
    EXPECT_EQ(BoolToStr(false), QStringLiteral("FALSE"));
}

// ---- StringReplace ----

struct ReplaceCase {
    const char* text;
    const char* from;
    ReplaceFlags flags;
    const char* result;
};
// Prints the text and the searched-for part of a failing case.
void PrintTo(const ReplaceCase& c, std::ostream* os) { *os << c.text << " - " << c.from; }

class Replacing : public ::testing::TestWithParam<ReplaceCase> {};

TEST_P(Replacing, FirstOccurrenceOrEveryOneInOneLeftToRightPass)
{
    const ReplaceCase& c = GetParam();
    // The new text is empty, so each case shows only what was removed.
    EXPECT_EQ(StringReplace(QString::fromUtf8(c.text), QString::fromUtf8(c.from), {}, c.flags),
              QString::fromUtf8(c.result));
}

// Matching is case-sensitive and runs once from left to right: removing the inner .TKX from
// a.T.TKXKX leaves a.TKX, which is not searched again. Matches do not overlap, so aaa loses only
// its first two a's. FirstOnly removes the first match wherever it is; an empty search text
// changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Texts, Replacing,
    ::testing::Values(ReplaceCase{"PlayerOneName=PlayerOneName=Ann", "PlayerOneName=", ReplaceFlags::FirstOnly,
                                  "PlayerOneName=Ann"},
                      ReplaceCase{"x GameTime=5", "GameTime=", ReplaceFlags::FirstOnly, "x 5"},
                      ReplaceCase{"gametime=5", "GameTime=", ReplaceFlags::FirstOnly, "gametime=5"},
                      ReplaceCase{"a.T.TKXKX", ".TKX", ReplaceFlags::All, "a.TKX"},
                      ReplaceCase{"my.TKX.TKX", ".TKX", ReplaceFlags::All, "my"},
                      ReplaceCase{"x.tkx.tkx", ".tkx", ReplaceFlags::FirstOnly, "x.tkx"},
                      ReplaceCase{"aaaa", "aa", ReplaceFlags::All, ""}, ReplaceCase{"aaa", "aa", ReplaceFlags::All, "a"},
                      ReplaceCase{"abc", "", ReplaceFlags::All, "abc"}, ReplaceCase{"", "x", ReplaceFlags::All, ""}));

TEST(Replacing, PutsTheNewTextInPlace)
{
    // New text that holds the searched-for text is not searched again, so every dash gets exactly
    // one plus in front.
    EXPECT_EQ(StringReplace(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("+-"), ReplaceFlags::All),
              QStringLiteral("a+-b+-c"));
    // Without flags only the first occurrence is replaced.
    EXPECT_EQ(StringReplace(QStringLiteral("a-b-c"), QStringLiteral("-"), QStringLiteral("--")),
              QStringLiteral("a--b-c"));
}

// ---- colour text ----

namespace {

// The colour name table, written out entry by entry.
std::vector<std::pair<QString, std::uint32_t>> ExpectedColorNames()
{
    // Fixed entries first, in the table's own order; several values appear under more than one
    // name.
    std::vector<std::pair<QString, std::uint32_t>> t = {
        {"clBlack", 0x00000000},    {"clMaroon", 0x00000080},   {"clGreen", 0x00008000},
        {"clOlive", 0x00008080},    {"clNavy", 0x00800000},     {"clPurple", 0x00800080},
        {"clTeal", 0x00808000},     {"clGray", 0x00808080},     {"clSilver", 0x00C0C0C0},
        {"clRed", 0x000000FF},      {"clLime", 0x0000FF00},     {"clYellow", 0x0000FFFF},
        {"clBlue", 0x00FF0000},     {"clFuchsia", 0x00FF00FF},  {"clAqua", 0x00FFFF00},
        {"clLtGray", 0x00C0C0C0},   {"clDkGray", 0x00808080},   {"clWhite", 0x00FFFFFF},
        {"clCream", 0x00F0FBFF},    {"clNone", 0x1FFFFFFF},     {"clDefault", 0x20000000},
        {"clScrollBar", 0x80000000}, {"clBackground", 0x80000001}, {"clActiveCaption", 0x80000002},
        {"clInactiveCaption", 0x80000003}, {"clMenu", 0x80000004}, {"clWindow", 0x80000005},
        {"clWindowFrame", 0x80000006}, {"clMenuText", 0x80000007}, {"clWindowText", 0x80000008},
        {"clCaptionText", 0x80000009}, {"clActiveBorder", 0x8000000A}, {"clInactiveBorder", 0x8000000B},
        {"clAppWorkspace", 0x8000000C}, {"clHighlight", 0x8000000D}, {"clHighlightText", 0x8000000E},
        {"clBtnFace", 0x8000000F},  {"clBtnShadow", 0x80000010}, {"clGrayText", 0x80000011},
        {"clBtnText", 0x80000012},  {"clInactiveCaptionText", 0x80000013}, {"clBtnHighlight", 0x80000014},
        {"cl3DDkShadow", 0x80000015}, {"cl3DLight", 0x80000016}, {"clInfoText", 0x80000017},
        {"clInfoBk", 0x80000018},   {"clHotLight", 0x8000001A}, {"clGradientActiveCaption", 0x8000001B},
        {"clGradientInactiveCaption", 0x8000001C}, {"clForm", 0x8000001D}, {"clEndColors", 0x80000053},
        {"clColorDesktop", 0x80000001}, {"cl3DFace", 0x8000000F}, {"cl3DShadow", 0x80000010},
        {"cl3DHiLight", 0x80000014}, {"clBtnHiLight", 0x80000014},
        {"clForeground", 0xFFFFFFFF}, {"clButton", 0xFFFFFFFE}, {"clLight", 0xFFFFFFFD},
        {"clMidlight", 0xFFFFFFFC}, {"clDark", 0xFFFFFFFB},     {"clMid", 0xFFFFFFFA},
        {"clText", 0xFFFFFFF9},     {"clBrightText", 0xFFFFFFF8}, {"clButtonText", 0xFFFFFFF7},
        {"clBase", 0xFFFFFFF6},     {"clShadow", 0xFFFFFFF4},   {"clHighlightedText", 0xFFFFFFF2},
    };
    const char* const roles[] = {"Foreground", "Button", "Light",  "Midlight", "Dark",      "Mid",       "Text",
                                 "BrightText", "ButtonText", "Base", "Background", "Shadow", "Highlight",
                                 "HighlightedText"};
    const std::pair<const char*, std::uint32_t> groups[] = {
        {"Normal", 0xFFFFFFDF}, {"Disabled", 0xFFFFFFBF}, {"Active", 0xFFFFFF9F}};
    // Each group's 14 roles count down from its first value: Normal Foreground is $FFFFFFDF and
    // Normal HighlightedText $FFFFFFDF minus 13, $FFFFFFD2.
    for (const auto& [group, first] : groups)
        for (int k = 0; k < 14; ++k)
            t.push_back({QStringLiteral("cl%1%2").arg(QLatin1String(group), QLatin1String(roles[k])), first - k});
    return t;
}

}  // namespace

TEST(ColorNames, TheWholeTableInItsOrder)
{
    const auto expected = ExpectedColorNames();
    // 68 fixed entries plus 3 groups of 14 make 110.
    ASSERT_EQ(expected.size(), 110u);
    ASSERT_EQ(ColorNames().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(ColorNames()[i].name, expected[i].first) << "entry " << i + 1;
        EXPECT_EQ(static_cast<std::uint32_t>(ColorNames()[i].value), expected[i].second) << "entry " << i + 1;
    }
    // Active HighlightedText, the last entry, is $FFFFFF9F minus 13, that is $FFFFFF92.
    EXPECT_EQ(static_cast<std::uint32_t>(StringToColor(QStringLiteral("clActiveHighlightedText"))), 0xFFFFFF92u);
}

TEST(ColorNames, EveryNameReadsInAnyCaseAndEveryValueWritesItsFirstName)
{
    for (const auto& [name, value] : ExpectedColorNames()) {
        // Each name is read back as written, all in capitals and all in lower case.
        EXPECT_EQ(static_cast<std::uint32_t>(StringToColor(name)), value) << name.toStdString();
        EXPECT_EQ(static_cast<std::uint32_t>(StringToColor(name.toUpper())), value) << name.toStdString();
        EXPECT_EQ(static_cast<std::uint32_t>(StringToColor(name.toLower())), value) << name.toStdString();
        // The name written is the first entry with the value.
        QString first;
        // For a value with several names the first wins: clSilver and clLtGray are both $00C0C0C0,
        // and clSilver is written.
        for (const auto& [n, v] : ExpectedColorNames())
            if (v == value) {
                first = n;
                break;
            }
        EXPECT_EQ(ColorToString(TColor(value)), first);
    }
}

struct ColorTextCase {
    std::uint32_t color;
    const char* text;
};
void PrintTo(const ColorTextCase& c, std::ostream* os) { *os << c.text; }

class ColorText : public ::testing::TestWithParam<ColorTextCase> {};

TEST_P(ColorText, WrittenAsFirstNameElseDollarAndEightDigits)
{
    EXPECT_EQ(ColorToString(TColor(GetParam().color)), QString::fromLatin1(GetParam().text));
}

// Values without a name are written as $ and eight upper-case hex digits, as for $80000019, which
// falls in the gap between clInfoBk and clHotLight, $FFFFFFF3 and $FFFFFFF5, which no role takes,
// and $FFFFFF91, one below the last entry.
INSTANTIATE_TEST_SUITE_P(
    Colours, ColorText,
    ::testing::Values(ColorTextCase{0x00C0C0C0, "clSilver"}, ColorTextCase{0x00808080, "clGray"},
                      ColorTextCase{0x80000014, "clBtnHighlight"}, ColorTextCase{0x80000001, "clBackground"},
                      ColorTextCase{0x8000000F, "clBtnFace"}, ColorTextCase{0x00336699, "$00336699"},
                      ColorTextCase{0x00563412, "$00563412"}, ColorTextCase{0x80000019, "$80000019"},
                      ColorTextCase{0x00FFFFFE, "$00FFFFFE"}, ColorTextCase{0xFFFFFFF3, "$FFFFFFF3"},
                      ColorTextCase{0xFFFFFFF5, "$FFFFFFF5"}, ColorTextCase{0x0000ABCD, "$0000ABCD"},
                      ColorTextCase{0xFFFFFF92, "clActiveHighlightedText"}, ColorTextCase{0xFFFFFF91, "$FFFFFF91"}));

TEST(ColorText, ReadsNamesNumbersAndOnlyTheFirst255Characters)
{
    EXPECT_EQ(StringToColor(QStringLiteral("clred")), clRed);
    // Text that is not a colour name is read as a whole number, so $ hex of any width and decimal
    // both give red.
    EXPECT_EQ(StringToColor(QStringLiteral("$0000FF")), clRed);
    EXPECT_EQ(StringToColor(QStringLiteral("$000000FF")), clRed);
    EXPECT_EQ(StringToColor(QStringLiteral("255")), clRed);
    EXPECT_EQ(StringToColor(QStringLiteral(" 255")), clRed);
    EXPECT_EQ(StringToColor(QStringLiteral("-1")), TColor(-1));
    EXPECT_EQ(ErrorOf([] { StringToColor(QStringLiteral("red")); }), QStringLiteral("\"red\" is an invalid integer"));
    // A name with a leading space is not a name, and as a number it fails with the integer
    // message.
    EXPECT_EQ(ErrorOf([] { StringToColor(QStringLiteral(" clRed")); }),
              QStringLiteral("\" clRed\" is an invalid integer"));

    // 250 zeros and "12345" fill the 255 characters that are read; what
    // follows them is not looked at.
    EXPECT_EQ(StringToColor(QString(250, u'0') + QStringLiteral("12345") + QStringLiteral("clRed")), 12345);
    // The 255 characters read end with 12345, so the 9 after them is dropped and 12345 comes back,
    // not 123459.
    EXPECT_EQ(StringToColor(QString(250, u'0') + QStringLiteral("12345") + QStringLiteral("9")), 12345);
    // The error names the text as it was cut.
    const QString padded = QStringLiteral("clRed") + QString(300, u' ');
    // clRed with trailing spaces is no name; as a number it fails, and the message quotes only its
    // first 255 characters.
    EXPECT_EQ(ErrorOf([&] { StringToColor(padded); }),
              u'"' + padded.left(255) + QStringLiteral("\" is an invalid integer"));
}
