#pragma once
// Answers the real Qt dialogs and boxes the way a person does, once they
// are up; a dialog that never comes fails the test instead of hanging it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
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
