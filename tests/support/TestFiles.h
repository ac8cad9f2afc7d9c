#pragma once
// Whole-file reads and writes for tests; a file that cannot be opened
// fails the test.

#include <QByteArray>
#include <QString>

QByteArray ReadAll(const QString& path);
void WriteAll(const QString& path, const QByteArray& bytes);
