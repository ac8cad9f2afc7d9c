// Copying the file that already stands under the offered name into the
// run's private folder: within the size bound, in pieces with events in
// between, and a failure that gives the system's reason and leaves no file.

#include "update/UpdateTestSupport.h"

#include "update/LocalFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <cstdio>
#include <functional>
#include <memory>

#include <sys/stat.h>

namespace {

class Copy : public ::testing::Test {
public:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        from = temp.path() + QStringLiteral("/offered");
        to = temp.path() + QStringLiteral("/private/program");
        ASSERT_TRUE(QDir().mkpath(temp.path() + QStringLiteral("/private")));
    }
    QTemporaryDir temp;
    QString from, to;
};

struct CopyCase {
    const char* name;
    std::function<void(Copy&)> setUp;
    qint64 maxBytes;
    Copied result;
    int error;  // for Failed
};

void PrintTo(const CopyCase& c, std::ostream* os) { *os << c.name; }

class CopyCases : public Copy, public ::testing::WithParamInterface<CopyCase> {};

// Each way a copy ends; only a whole copy leaves a file, and it holds the
// source's bytes.
TEST_P(CopyCases, EndAsTheCaseSays)
{
    GetParam().setUp(*this);
    int pieces = 0;
    const CopyResult copy = CopyToNewFile(from, to, GetParam().maxBytes, [&] { ++pieces; });
    EXPECT_EQ(copy.result, GetParam().result);
    if (GetParam().result == Copied::Failed) {
        EXPECT_EQ(copy.error, GetParam().error) << std::strerror(copy.error);
    }
    if (GetParam().result == Copied::Yes) {
        EXPECT_EQ(ReadFile(to), ReadFile(from));
    } else {
        EXPECT_FALSE(QFileInfo::exists(to));
        EXPECT_FALSE(QFileInfo(to).isSymLink());
    }
}

#define SETUP(body) [](Copy & c) { body; }

INSTANTIATE_TEST_SUITE_P(
    Table, CopyCases,
    ::testing::Values(
        CopyCase{"ExactlyTheBound", SETUP(WriteFile(c.from, QByteArray(3000, 'x'))), 3000, Copied::Yes, 0},
        CopyCase{"OneByteOverTheBound", SETUP(WriteFile(c.from, QByteArray(3001, 'x'))), 3000, Copied::TooLarge, 0},
        CopyCase{"Empty", SETUP(WriteFile(c.from, QByteArray())), 3000, Copied::Yes, 0},
        CopyCase{"SeveralPieces", SETUP(WriteFile(c.from, QByteArray(5 * 1024 * 1024 + 7, 'p'))), 6 * 1024 * 1024,
                 Copied::Yes, 0},
        CopyCase{"Missing", SETUP((void)c), 3000, Copied::Failed, ENOENT},
        CopyCase{"Pipe", SETUP(ASSERT_EQ(::mkfifo(QFile::encodeName(c.from).constData(), 0600), 0)), 3000,
                 Copied::NotARegularFile, 0},
        CopyCase{"Folder", SETUP(ASSERT_TRUE(QDir().mkdir(c.from))), 3000, Copied::NotARegularFile, 0},
        CopyCase{"Link", SETUP(WriteFile(c.temp.path() + QStringLiteral("/real"), "x");
                                ASSERT_TRUE(QFile::link(c.temp.path() + QStringLiteral("/real"), c.from))),
                 3000, Copied::NotARegularFile, 0},
        CopyCase{"NoFolderForTheCopy",
                 SETUP(WriteFile(c.from, "x"); c.to = c.temp.path() + QStringLiteral("/gone/program")), 3000,
                 Copied::Failed, ENOENT}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

// A 2 GiB sparse file past a 1 MiB bound is refused before a byte is
// written: no piece is copied and no file made.
TEST_F(Copy, AHugeSparseFileIsRefusedBeforeAnyByte)
{
    WriteFile(from, "#!/bin/sh\n");
    ASSERT_TRUE(QFile(from).resize(qint64(2) * 1024 * 1024 * 1024));
    int pieces = 0;
    EXPECT_EQ(CopyToNewFile(from, to, 1024 * 1024, [&] { ++pieces; }).result, Copied::TooLarge);
    EXPECT_EQ(pieces, 0);
    EXPECT_FALSE(QFileInfo::exists(to));
}

// A copy into a full disk says so (ENOSPC), and leaves no part behind.
TEST_F(Copy, AFullDiskGivesItsReasonAndLeavesNoPart)
{
    SmallDisk disk(temp.path() + QStringLiteral("/private"), 256 * 1024);
    if (!disk.Mounted()) GTEST_SKIP() << "no tmpfs can be mounted here";
    WriteFile(from, QByteArray(1024 * 1024, 'f'));
    const CopyResult copy = CopyToNewFile(from, to, 2 * 1024 * 1024, {});
    EXPECT_EQ(copy.result, Copied::Failed);
    EXPECT_EQ(copy.error, ENOSPC) << std::strerror(copy.error);
    EXPECT_EQ(FolderEntries(temp.path() + QStringLiteral("/private")), QStringList{});
}

// An error from between the pieces (the game ends) ends the copy there and
// leaves no part.
TEST_F(Copy, AnErrorBetweenPiecesLeavesNoPart)
{
    WriteFile(from, QByteArray(4 * 1024 * 1024, 'e'));
    struct Stop {};
    EXPECT_THROW(CopyToNewFile(from, to, 8 * 1024 * 1024, [] { throw Stop{}; }), Stop);
    EXPECT_FALSE(QFileInfo::exists(to));
}

// The game ticks on while 256 MiB are copied: no gap between ticks comes
// near the whole copy's time (a copy in one go makes them equal).
TEST_F(Copy, ALargeFileIsCopiedWithEventsBetweenPieces)
{
    int argc = 0;
    std::unique_ptr<QCoreApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QCoreApplication>(argc, nullptr);
    constexpr qint64 size = 256 * 1024 * 1024;
    WriteFile(from, "#!/bin/sh\n");
    {
        QFile big(from);
        ASSERT_TRUE(big.resize(size));
        // A few real bytes far in, so the copy is seen to carry them.
        ASSERT_TRUE(big.open(QIODevice::ReadWrite));
        ASSERT_TRUE(big.seek(size - 5));
        ASSERT_EQ(big.write("tail\n"), 5);
    }
    QElapsedTimer sinceTick, total;
    qint64 longestGap = 0;
    int ticks = 0, pieces = 0;
    QTimer ticker;
    ticker.setTimerType(Qt::PreciseTimer);
    QObject::connect(&ticker, &QTimer::timeout, [&] {
        longestGap = std::max(longestGap, sinceTick.restart());
        ++ticks;
    });
    ticker.start(5);
    total.start();
    sinceTick.start();
    const CopyResult copy = CopyToNewFile(from, to, size, [&] {
        ++pieces;
        QCoreApplication::processEvents();
    });
    longestGap = std::max(longestGap, sinceTick.elapsed());
    const qint64 whole = total.elapsed();
    ticker.stop();
    std::printf("256 MiB copied in %lld ms: %d pieces, %d ticks of 5 ms, longest gap %lld ms\n", whole, pieces, ticks,
                longestGap);
    ASSERT_EQ(copy.result, Copied::Yes);
    EXPECT_EQ(QFileInfo(to).size(), size);
    QFile copied(to);
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    ASSERT_TRUE(copied.seek(size - 5));
    EXPECT_EQ(copied.read(5), QByteArray("tail\n"));
    // A clone takes next to no time and has nothing to measure. A copy
    // takes a while, and the game ticks all through it: a copy in one go
    // makes its one gap as long as the whole.
    if (whole >= 20) {
        EXPECT_GT(ticks, 1);
        EXPECT_LT(longestGap * 4, whole * 3) << "the game stood still for " << longestGap << " of " << whole << " ms";
    }
}

}  // namespace
