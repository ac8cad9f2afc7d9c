#pragma once
// Answers the real Qt dialogs and boxes the way a person does, once they
// are up; a dialog that never comes fails the test instead of hanging it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Runs what a person would do once a modal window of type W is up. Gives up
// after a few seconds, closing whatever is open, so a test cannot hang.
template <class W>
void WhenShown(std::function<void(W*)> act, QWidget* notThis = nullptr)
{
    auto* poll = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, [poll, tries, act, notThis] {
        auto* w = qobject_cast<W*>(QApplication::activeModalWidget());
        if (w && w != notThis && w->isVisible()) {
            poll->deleteLater();
            poll->stop();
            act(w);
        } else if (++*tries > 300) {
            poll->deleteLater();
            poll->stop();
            ADD_FAILURE() << "no dialog came up";
            if (QWidget* other = QApplication::activeModalWidget()) other->close();
        }
    });
    poll->start(10);
}

inline void TypeNameAndConfirm(QFileDialog* d, const QString& name)
{
    auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(edit, nullptr);
    // As a person types: into the focused field, which is what makes the
    // dialog drop the file still marked in its list.
    d->activateWindow();
    edit->setFocus();
    QApplication::processEvents();
    edit->setText(name);
    QTest::keyClick(edit, Qt::Key_Return);
}

inline void PressCancelButton(QFileDialog* d)
{
    d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel)->click();
}

// What a box shows, without the invisible points where it may wrap.
inline QString ShownText(QMessageBox* box)
{
    QString text = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))->text();
    text.remove(u'\u200B');
    return text;
}

// Whether the box and each of its buttons lie within the screen.
inline bool FitsTheScreen(QMessageBox* box)
{
    const QRect screen = box->screen()->availableGeometry();
    bool fits = screen.contains(box->frameGeometry());
    for (QAbstractButton* b : box->buttons()) fits = fits && screen.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size()));
    return fits;
}
