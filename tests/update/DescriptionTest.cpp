// Reading "updates.txt": lines by position, header lines checked, the key
// of each value line removed where it first stands; and the rule for the
// offered file's name.

#include "update/UpdateTestSupport.h"

#include "components/Application.h"
#include "components/SysUtils.h"
#include "update/UpdateDescription.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

struct DescriptionCase {
    const char* what;
    QByteArray file;
    bool matches;
    QStringList values;  // lines 1, 2 and 3 after a match
};

// GoogleTest prints a parameter through this overload; only the label is printed, so a failing
// case shows its name instead of the raw file bytes with their line breaks.
void PrintTo(const DescriptionCase& c, std::ostream* os) { *os << c.what; }

class Description : public ::testing::TestWithParam<DescriptionCase> {};

TEST_P(Description, ReadsAsGiven)
{
    QTemporaryDir temp;
    // The trailing slash is needed because the file's name is appended directly to this folder
    // path.
    const QString program = temp.path() + u'/' + HostileName(true) + u'/';
    ASSERT_TRUE(QDir().mkpath(program));
    Testing::SetProgramFolder(program);
    TApplication app;
    // The description is written after the program folder is set, where ReadUpdateDescription
    // looks for it.
    WriteFile(program + QStringLiteral("updates.txt"), GetParam().file);
    TStringList list;
    EXPECT_EQ(ReadUpdateDescription(list), GetParam().matches);
    if (GetParam().matches) {
        EXPECT_EQ(list.Lines().mid(1, 3), GetParam().values);
    }
    // This clears the program folder setting, so later tests do not point into the temporary
    // folder, which is deleted at the end of this scope.
    Testing::SetProgramFolder({});
}

// The "crlf" and "cr" cases build on this text by replacing its line breaks, so all three line-end
// styles must give the same values.
const QByteArray kGood = "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=tarnel-kwols-2\nMessage=Faster ball\n[End]\n";

// Only the first occurrence of a key is removed: "new FileName=FileName=x" becomes "new
// FileName=x", and the blank in "Version= 2" is kept. Lower-case keys stay whole. A blank after
// "[End]" or a lower-case header means no match. Lines after "[End]" are ignored.
INSTANTIATE_TEST_SUITE_P(
    Table, Description,
    ::testing::Values(
        DescriptionCase{"plain", kGood, true, {"2", "tarnel-kwols-2", "Faster ball"}},
        DescriptionCase{"crlf", QByteArray(kGood).replace("\n", "\r\n"), true, {"2", "tarnel-kwols-2", "Faster ball"}},
        DescriptionCase{"cr", QByteArray(kGood).replace("\n", "\r"), true, {"2", "tarnel-kwols-2", "Faster ball"}},
        DescriptionCase{"no final line break, lines after the end",
                        "[TarnelKwolsUpdateFile]\nVersion=3\nFileName=x\nMessage=m\n[End]\nVersion=9\nanything", true,
                        {"3", "x", "m"}},
        DescriptionCase{"blank after key, key twice, text before key",
                        "[TarnelKwolsUpdateFile]\nVersion= 2\nnew FileName=FileName=x\nMessage=Version=7\n[End]\n",
                        true, {" 2", "new FileName=x", "Version=7"}},
        DescriptionCase{"keys missing or in lower case: lines are their own values",
                        "[TarnelKwolsUpdateFile]\nversion=2\nprog\nMessage=\n[End]\n", true, {"version=2", "prog", ""}},
        DescriptionCase{"end with a blank", "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=x\nMessage=m\n[End] \n", false,
                        {}},
        DescriptionCase{"header in other case", "[tarnelkwolsupdatefile]\nVersion=2\nFileName=x\nMessage=m\n[End]\n",
                        false, {}},
        DescriptionCase{"wrong header, too short", "<html>\n", false, {}}),
    [](const ::testing::TestParamInfo<DescriptionCase>& info) {
        // Test names may hold only letters, digits and underscores. For example, "no final line
        // break, lines after the end" becomes "no_final_line_break__lines_after_the_end".
        QString name = QString::fromLatin1(info.param.what);
        for (QChar& c : name)
            if (!c.isLetterOrNumber()) c = u'_';
        return name.toStdString();
    });

// These files are too short to read. Each row gives the message of the EListError expected from
// ReadUpdateDescription.
struct ErrorCase {
    QByteArray file;
    const char* message;
};

void PrintTo(const ErrorCase& c, std::ostream* os) { *os << c.message; }

class DescriptionError : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(DescriptionError, RaisesTheListIndexError)
{
    QTemporaryDir temp;
    Testing::SetProgramFolder(temp.path() + u'/');
    TApplication app;
    WriteFile(temp.path() + QStringLiteral("/updates.txt"), GetParam().file);
    TStringList list;
    try {
        ReadUpdateDescription(list);
        // Reaching this line means ReadUpdateDescription returned without throwing.
        ADD_FAILURE() << "no error";
    } catch (const EListError& e) {
        EXPECT_EQ(e.Message(), QString::fromLatin1(GetParam().message));
    }
    Testing::SetProgramFolder({});
}

// The expected indexes are 0 for an empty file and 4 for a file that stops after its FileName
// line.
INSTANTIATE_TEST_SUITE_P(Table, DescriptionError,
                         ::testing::Values(ErrorCase{"", "List index (0) out of bounds"},
                                           ErrorCase{"[TarnelKwolsUpdateFile]\nVersion=2\nFileName=x\n",
                                                     "List index (4) out of bounds"}));

// Shell characters and a leading ".." are allowed. Empty names, "." and "..", any slash, and
// control characters are refused; the control characters include CR, LF, tab, BEL and DEL.
TEST(PlainFileName, OnlyNamesDirectlyInsideTheProgramFolder)
{
    const struct {
        const char* name;
        bool plain;
    } cases[] = {
        {"tarnel-kwols-2", true}, {"new version", true}, {"$HOME;`id`*'\"\\", true}, {"..x", true}, {"|cmd", true},
        {"", false},  {".", false}, {"..", false}, {"../tarnel-kwols", false}, {"/usr/bin/evil", false},
        {"sub/file", false}, {"a\nb", false}, {"a\rb", false}, {"tab\tname", false}, {"bell\x07", false},
        {"del\x7f", false},
    };
    for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(QString::fromUtf8(c.name)), c.plain) << c.name;
    // The NUL is added as a QChar, because a C string literal would end before it.
    EXPECT_FALSE(IsPlainFileName(QString(QChar(0)) + QStringLiteral("x")));
    EXPECT_FALSE(IsPlainFileName(QStringLiteral("c1") + QChar(0x85)));  // next line, a C1 control
}

struct NameBytesCase {
    const char* what;
    QByteArray file;
    bool fileNameIsText;
};

void PrintTo(const NameBytesCase& c, std::ostream* os) { *os << c.what; }

class FileNameBytes : public ::testing::TestWithParam<NameBytesCase> {};

// Whether the file's line 2 was valid UTF-8: the same line as the list's,
// whatever the line ends; bad bytes elsewhere do not count.
TEST_P(FileNameBytes, TellWhetherTheNameIsText)
{
    QTemporaryDir temp;
    Testing::SetProgramFolder(temp.path() + u'/');
    TApplication app;
    WriteFile(temp.path() + QStringLiteral("/updates.txt"), GetParam().file);
    TStringList list;
    // The flag starts as the opposite of the expected value, so the test fails if
    // ReadUpdateDescription leaves it unwritten.
    bool isText = !GetParam().fileNameIsText;
    EXPECT_TRUE(ReadUpdateDescription(list, &isText));
    EXPECT_EQ(isText, GetParam().fileNameIsText);
    Testing::SetProgramFolder({});
}

INSTANTIATE_TEST_SUITE_P(
    Table, FileNameBytes,
    ::testing::Values(
        NameBytesCase{"plain", "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=tk\nMessage=m\n[End]\n", true},
        NameBytesCase{"accented", "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=tk\xc3\xa9\nMessage=m\n[End]\n", true},
        NameBytesCase{"replacement character written out",
                      "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=tk\xef\xbf\xbd\nMessage=m\n[End]\n", true},
        NameBytesCase{"bad byte", "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=tk\xff\nMessage=m\n[End]\n", false},
        NameBytesCase{"cut sequence", "[TarnelKwolsUpdateFile]\r\nVersion=2\r\nFileName=tk\xc3\r\nMessage=m\r\n[End]\r\n",
                      false},
        NameBytesCase{"overlong slash", "[TarnelKwolsUpdateFile]\rVersion=2\rFileName=tk\xc0\xaf\rMessage=m\r[End]\r",
                      false},
        NameBytesCase{"bad bytes in the message only",
                      "[TarnelKwolsUpdateFile]\nVersion=2\nFileName=tk\nMessage=\xff\xfe\n[End]\n", true},
        NameBytesCase{"bad byte in a blank line before", "[TarnelKwolsUpdateFile]\n\nFileName=\xff\nMessage=m\n[End]\n",
                      false}),
    [](const ::testing::TestParamInfo<NameBytesCase>& info) {
        // Names are made the same way as for the first table.
        QString name = QString::fromLatin1(info.param.what);
        for (QChar& c : name)
            if (!c.isLetterOrNumber()) c = u'_';
        return name.toStdString();
    });

}  // namespace
