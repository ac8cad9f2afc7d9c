// One Qt application per test process, on the offscreen platform.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryFile>

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    // Windows are kept on the screen: the offscreen one is as large as the
    // real-window tests' (its own default, 800 x 600, is smaller than some
    // windows' places).
    QTemporaryFile screens;
    if (platform.isEmpty() || platform == "offscreen") {
        if (!screens.open()) return 2;
        screens.write(R"({"screens": [{"name": "Offscreen", "x": 0, "y": 0, "width": 1280, "height": 1024,
                          "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        screens.flush();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + screens.fileName().toLocal8Bit());
    }
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
