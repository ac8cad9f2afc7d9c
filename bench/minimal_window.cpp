// The yardstick for bench/startup: the least a Qt Widgets program does to
// show a window like the game's main window (same title, same client size,
// a menu bar with one item).

#include <QApplication>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Tarnel Kwols!"));
    auto* client = new QWidget;
    client->setFixedSize(688, 434);
    window.setCentralWidget(client);
    window.layout()->setSizeConstraint(QLayout::SetFixedSize);
    window.menuBar()->addMenu(QStringLiteral("&File"))->addAction(QStringLiteral("E&xit"), &window, &QWidget::close);
    window.show();
    return QApplication::exec();
}
