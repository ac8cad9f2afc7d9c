// Our check of minisign signatures agrees with the minisign tool itself, and
// says in one line why a file fails.

#include "update/UpdateTestSupport.h"

#include "update/SignatureCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <memory>

#include <gtest/gtest.h>

// Readable failures: the result's status line.
void PrintTo(SignatureCheck result, std::ostream* os)
{
    *os << (result == SignatureCheck::Valid ? "valid" : SignatureCheckText(result).toStdString());
}

namespace {

class Signatures : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        QDir().mkpath(folder->path() + QStringLiteral("/publisher"));
        QDir().mkpath(folder->path() + QStringLiteral("/stranger"));
        publisher = new MinisignKeys(folder->path() + QStringLiteral("/publisher"));
        stranger = new MinisignKeys(folder->path() + QStringLiteral("/stranger"));
    }
    static void TearDownTestSuite()
    {
        delete publisher;
        delete stranger;
        delete folder;
    }
    void SetUp() override
    {
        // minisign writes the file's name into the trusted comment, so no line break.
        file = temp.path() + u'/' + HostileName(false);
        sig = file + QStringLiteral(".minisig");
        WriteFile(file, "#!/bin/sh\necho new version\n");
    }
    SignatureCheck Check() const { return CheckSignature(file, sig, publisher->PublicKeyLine()); }

    static QTemporaryDir* folder;
    static MinisignKeys* publisher;
    static MinisignKeys* stranger;
    QTemporaryDir temp;
    QString file, sig;
};

QTemporaryDir* Signatures::folder = nullptr;
MinisignKeys* Signatures::publisher = nullptr;
MinisignKeys* Signatures::stranger = nullptr;

TEST_F(Signatures, ASignatureOfThePublisherPasses)
{
    Sign(*publisher, file, sig);
    ASSERT_TRUE(MinisignAccepts(*publisher, file, sig));
    EXPECT_EQ(Check(), SignatureCheck::Valid);
    // The whole .pub file as the setting, and CR LF line ends, pass too.
    EXPECT_EQ(CheckSignature(file, sig, QString::fromLatin1(ReadFile(publisher->publicKeyFile))), SignatureCheck::Valid);
    WriteFile(sig, ReadFile(sig).replace("\n", "\r\n"));
    EXPECT_EQ(Check(), SignatureCheck::Valid);
}

TEST_F(Signatures, AnEmptyAndABigFilePass)
{
    WriteFile(file, "");
    Sign(*publisher, file, sig);
    EXPECT_EQ(Check(), SignatureCheck::Valid);
    WriteFile(file, QByteArray(3 * 1024 * 1024 + 17, 'x'));
    Sign(*publisher, file, sig);
    EXPECT_EQ(Check(), SignatureCheck::Valid);
}

// Each way a file can fail, checked against minisign's own verdict.
TEST_F(Signatures, EveryChangeFailsAsMinisignSays)
{
    struct Case {
        const char* what;
        std::function<void()> spoil;
        SignatureCheck expected;
    };
    const std::vector<Case> cases = {
        {"one byte of the file changed",
         [&] {
             QByteArray b = ReadFile(file);
             b[3] = 'X';
             WriteFile(file, b);
         },
         SignatureCheck::Mismatch},
        {"a byte added", [&] { WriteFile(file, ReadFile(file) + "rm -rf ~\n"); }, SignatureCheck::Mismatch},
        {"the trusted comment changed",
         [&] {
             QByteArray b = ReadFile(sig);
             b.replace("trusted comment: ", "trusted comment: x");
             WriteFile(sig, b);
         },
         SignatureCheck::Mismatch},
        {"signed by another key", [&] { Sign(*stranger, file, sig); }, SignatureCheck::OtherKey},
        {"legacy form (not prehashed)", [&] { Sign(*publisher, file, sig, {QStringLiteral("-l")}); },
         SignatureCheck::UnsupportedForm},
        {"no signature file", [&] { QFile::remove(sig); }, SignatureCheck::NoSignature},
        {"empty signature file", [&] { WriteFile(sig, ""); }, SignatureCheck::BadSignature},
        {"html instead of a signature", [&] { WriteFile(sig, "<html><body>404</body></html>\n"); },
         SignatureCheck::BadSignature},
        {"signature line cut short",
         [&] {
             QList<QByteArray> lines = ReadFile(sig).split('\n');
             lines[1].chop(8);
             WriteFile(sig, lines.join('\n'));
         },
         SignatureCheck::BadSignature},
        {"global signature missing",
         [&] {
             QList<QByteArray> lines = ReadFile(sig).split('\n');
             WriteFile(sig, lines.mid(0, 3).join('\n') + '\n');
         },
         SignatureCheck::BadSignature},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(file, "#!/bin/sh\necho new version\n");
        Sign(*publisher, file, sig);
        c.spoil();
        EXPECT_EQ(Check(), c.expected);
        if (c.expected != SignatureCheck::UnsupportedForm) {
            EXPECT_FALSE(MinisignAccepts(*publisher, file, sig));
        }
        EXPECT_FALSE(SignatureCheckText(c.expected).isEmpty());
    }
}

TEST_F(Signatures, KeySettingMustBeAPublicKey)
{
    Sign(*publisher, file, sig);
    EXPECT_EQ(CheckSignature(file, sig, QString()), SignatureCheck::NoKey);
    EXPECT_EQ(CheckSignature(file, sig, QStringLiteral("  \n")), SignatureCheck::NoKey);
    const QString key = publisher->PublicKeyLine();
    for (const QString& bad : {QStringLiteral("not a key"), key.left(key.size() - 4), key + QStringLiteral("AAAA"),
                               QString::fromLatin1(ReadFile(sig).split('\n')[1])}) {
        EXPECT_EQ(CheckSignature(file, sig, bad), SignatureCheck::BadKey) << bad.toStdString();
    }
}

TEST_F(Signatures, AFolderInPlaceOfTheFileFails)
{
    Sign(*publisher, file, sig);
    QFile::remove(file);
    QDir().mkdir(file);
    EXPECT_EQ(Check(), SignatureCheck::Unreadable);
}

struct CommentCase {
    const char* comment;
    bool names;  // names file "tarnel-kwols-2" and version 2
};

void PrintTo(const CommentCase& c, std::ostream* os) { *os << '"' << c.comment << '"'; }

class ReleaseComment : public Signatures, public ::testing::WithParamInterface<CommentCase> {};

// The signed trusted comment must be the file token and the version token
// and nothing else; a signature valid in every other way fails here.
TEST_P(ReleaseComment, NamesTheOfferedFileAndVersion)
{
    Sign(*publisher, file, sig, {QStringLiteral("-t"), QString::fromUtf8(GetParam().comment)});
    ASSERT_TRUE(MinisignAccepts(*publisher, file, sig));
    const OfferedRelease release{QStringLiteral("tarnel-kwols-2"), 2};
    EXPECT_EQ(CheckSignature(file, sig, publisher->PublicKeyLine(), release),
              GetParam().names ? SignatureCheck::Valid : SignatureCheck::OtherRelease);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReleaseComment,
    ::testing::Values(CommentCase{"version:2 file:tarnel-kwols-2", true}, CommentCase{"file:tarnel-kwols-2\tversion:2", true},
                      CommentCase{"  version:0x2 \t file:tarnel-kwols-2 ", true},
                      CommentCase{"timestamp:1\tfile:tarnel-kwols-2\thashed version:2", false},
                      CommentCase{"version:2 file:tarnel-kwols-2 x", false},
                      CommentCase{"version:2 file:tarnel-kwols-2 file:tarnel-kwols-2", false},
                      CommentCase{"file:tarnel-kwols-2", false}, CommentCase{"version:2", false},
                      CommentCase{"version:3 file:tarnel-kwols-2", false}, CommentCase{"version:22 file:tarnel-kwols-2", false},
                      CommentCase{"version:2 file:tarnel-kwols-22", false}, CommentCase{"version:2 file:tarnel", false},
                      CommentCase{"version:2file:tarnel-kwols-2", false},
                      CommentCase{"version:2 xfile:tarnel-kwols-2", false}, CommentCase{"version: file:tarnel-kwols-2", false},
                      CommentCase{"Version:2 File:tarnel-kwols-2", false}, CommentCase{"", false}));

// "file:" names the whole file: a signature for "tarnel kwols 2" never
// passes for "tarnel", and no name with a blank or tab passes at all, since
// no token can name it whole.
TEST_F(Signatures, NoTokenNamesPartOfANameOrANameWithBlanks)
{
    Sign(*publisher, file, sig, {QStringLiteral("-t"), QStringLiteral("version:2 file:tarnel kwols 2")});
    EXPECT_EQ(CheckSignature(file, sig, publisher->PublicKeyLine(), {QStringLiteral("tarnel"), 2}),
              SignatureCheck::OtherRelease);
    EXPECT_EQ(CheckSignature(file, sig, publisher->PublicKeyLine(), {QStringLiteral("tarnel kwols 2"), 2}),
              SignatureCheck::OtherRelease);
    Sign(*publisher, file, sig, {QStringLiteral("-t"), QStringLiteral("version:2\tfile:tarnel\tkwols")});
    EXPECT_EQ(CheckSignature(file, sig, publisher->PublicKeyLine(), {QStringLiteral("tarnel\tkwols"), 2}),
              SignatureCheck::OtherRelease);
    EXPECT_FALSE(TokenCanName(QStringLiteral("tarnel kwols")));
    EXPECT_FALSE(TokenCanName(QStringLiteral("tarnel\tkwols")));
    EXPECT_TRUE(TokenCanName(QStringLiteral("tarnel-kwols$`;*'\"\\")));
}

// Checking a 256 MiB update lets events run every few milliseconds: the
// game's timer keeps ticking. The longest gap between ticks is compared
// with this machine's own pace, measured in the same run: the longest
// stretch of hashing between two pieces, times ten, or a quarter of the
// whole check, whichever is longer. The fault, hashing without a pause,
// holds the timer for the whole check.
TEST_F(Signatures, ALargeFileIsHashedWithEventsBetweenPieces)
{
    int argc = 0;
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, nullptr);
    WriteFile(file, "#!/bin/sh\n");
    QFile big(file);
    ASSERT_TRUE(big.resize(256 * 1024 * 1024));  // sparse: read fast, hashed as any
    Sign(*publisher, file, sig);

    // The pace of hashing alone: the longest stretch between two pieces.
    QElapsedTimer sincePiece;
    qint64 longestPiece = 0;
    sincePiece.start();
    ASSERT_EQ(CheckSignature(file, sig, publisher->PublicKeyLine(),
                             [&] { longestPiece = std::max(longestPiece, sincePiece.restart()); }),
              SignatureCheck::Valid);

    QElapsedTimer sinceTick, total;
    qint64 longestGap = 0;
    int ticks = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    constexpr int kTickMs = 5;
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
    });
    ticker.start(kTickMs);
    int calls = 0;
    total.start();
    sinceTick.start();
    const SignatureCheck result = CheckSignature(file, sig, publisher->PublicKeyLine(), [&] {
        ++calls;
        QCoreApplication::processEvents();
    });
    longestGap = std::max(longestGap, sinceTick.elapsed());
    const qint64 took = total.elapsed();
    ticker.stop();
    const qint64 bound = std::max(10 * (longestPiece + kTickMs), took / 4);
    std::printf("256 MiB checked in %lld ms: %d ticks of %d ms, longest gap %lld ms (bound %lld ms; "
                "longest piece alone %lld ms)\n",
                took, ticks, kTickMs, longestGap, bound, longestPiece);
    EXPECT_EQ(result, SignatureCheck::Valid);
    EXPECT_GT(calls, 0);
    EXPECT_LT(longestGap, bound) << "the game stood still";
}

// An error from between the pieces ends the check there.
TEST_F(Signatures, AnErrorBetweenPiecesEndsTheCheck)
{
    WriteFile(file, QByteArray(64 * 1024 * 1024, 'x'));
    Sign(*publisher, file, sig);
    struct Stop {};
    EXPECT_THROW(CheckSignature(file, sig, publisher->PublicKeyLine(), [] { throw Stop{}; }), Stop);
}

}  // namespace
