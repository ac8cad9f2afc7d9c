#pragma once
// A named pipe for tests of what must never be read.

#include <gtest/gtest.h>

#include <QFile>
#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A named pipe that tells whether anything opened it to read. A reader
// that did is let go at once: it sees the end of the pipe, so a fault
// fails the test instead of hanging it.
class WatchedFifo {
public:
    explicit WatchedFifo(const QString& path) : path_(path)
    {
        EXPECT_EQ(::mkfifo(QFile::encodeName(path_).constData(), 0600), 0);
        watcher_ = std::thread([this] {
            const QByteArray name = QFile::encodeName(path_);
            while (!done_) {
                // Opening the writing end without waiting succeeds only
                // while a reader holds the pipe open.
                const int fd = ::open(name.constData(), O_WRONLY | O_NONBLOCK);
                if (fd >= 0) {
                    opened_ = true;
                    ::close(fd);
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            }
        });
    }
    ~WatchedFifo()
    {
        done_ = true;
        watcher_.join();
    }
    const QString& Path() const { return path_; }
    bool Opened() const { return opened_; }

private:
    QString path_;
    std::atomic<bool> done_{false};
    std::atomic<bool> opened_{false};
    std::thread watcher_;
};
