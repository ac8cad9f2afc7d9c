#pragma once
// Failures show Qt texts as text, not as arrays of 16-bit units.

#include <gtest/gtest.h>

#include <QString>

#include <ostream>

inline void PrintTo(const QString& text, std::ostream* os) { *os << ::testing::PrintToString(text.toStdString()); }
