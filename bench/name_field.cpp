// How long one keystroke takes in a line edit the size of the options
// dialog's name fields, by the length of the text it holds: the key
// handled and the field repainted. The longest text that stays well under
// a noticeable delay is what a name field holds and edits whole
// (kWholeTextLength); longer ones it shows as an excerpt.
//
//   bench/name_field [--lengths 1000,10000,32767] [--keys 20]
//
// Run it on a real display (xvfb-run) for the real painting.

#include "components/StdCtrls.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QStringList>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

struct Timing {
    double median;
    double worst;
};

// Types keys at the end of a text of the given length, each followed by
// the repaint it causes.
Timing TimeKeystrokes(int length, int keys)
{
    QLineEdit edit;
    edit.setMaxLength(std::max(length + keys, 32767));
    edit.resize(136, 23);
    edit.show();
    edit.activateWindow();
    edit.setFocus();
    edit.setText(QString(length, u'W'));
    edit.end(false);
    QApplication::processEvents();
    std::vector<double> took;
    for (int i = 0; i < keys; ++i) {
        QElapsedTimer clock;
        clock.start();
        QTest::keyClick(&edit, Qt::Key_X);
        edit.repaint();
        QApplication::processEvents();
        took.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(took.begin(), took.end());
    return {took[took.size() / 2], took.back()};
}

}  // namespace

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QStringList lengths = {QStringLiteral("1000"),  QStringLiteral("5000"),  QStringLiteral("10000"),
                           QStringLiteral("20000"), QStringLiteral("32767"), QStringLiteral("65536"),
                           QStringLiteral("131072")};
    int keys = 20;
    const QStringList args = application.arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--lengths")) lengths = args[i + 1].split(u',');
        if (args[i] == QLatin1String("--keys")) keys = std::max(1, args[i + 1].toInt());
    }
    std::printf("name fields hold %lld characters whole\n", static_cast<long long>(kWholeTextLength));
    std::printf("%10s %12s %12s\n", "length", "median ms", "worst ms");
    for (const QString& l : lengths) {
        const Timing t = TimeKeystrokes(l.toInt(), keys);
        std::printf("%10d %12.2f %12.2f\n", l.toInt(), t.median, t.worst);
    }
    return 0;
}
