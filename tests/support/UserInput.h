#pragma once
// Drives the real Qt widgets of our controls the way a player does: typing
// into a list's field, picking an entry from its drop-down, pressing keys.

#include "components/Forms.h"
#include "components/StdCtrls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

namespace UserInput {

inline QComboBox* ComboOf(TComboBox* list) { return static_cast<QComboBox*>(list->Widget()); }

// Replaces the list's text keystroke by keystroke.
inline void Type(TComboBox* list, const QString& text)
{
    QLineEdit* edit = ComboOf(list)->lineEdit();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

inline void Type(TEdit* field, const QString& text)
{
    auto* edit = static_cast<QLineEdit*>(field->Widget());
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// Opens the drop-down and picks an entry with the keyboard.
inline void Choose(TComboBox* list, int index)
{
    QComboBox* combo = ComboOf(list);
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    view->setCurrentIndex(view->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
}

// Shows a page of a notebook by clicking its tab.
inline void ShowPage(TPageControl* pages, int index)
{
    QTabBar* bar = static_cast<QTabWidget*>(pages->Widget())->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
}

// Shows a window and gives it the keyboard, as clicking into it does.
inline bool Activate(TForm* form, TControl* focus = nullptr)
{
    form->Show();
    QWidget* window = form->Window();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window, 2000)) return false;
    if (focus) focus->Widget()->setFocus(Qt::OtherFocusReason);
    return true;
}

// The widget of the window that key presses go to: its focus widget, or
// the window itself.
inline QWidget* KeyTarget(TForm* form)
{
    QWidget* window = form->Window();
    return window->focusWidget() ? window->focusWidget() : window;
}

// Presses and releases a key as the platform reports it: its Qt key and
// the platform's code of the key's place (an X11 key code), so a test can
// be any keyboard layout. It goes where the window's key presses go.
inline void PressAt(TForm* form, int qtKey, quint32 nativeScanCode, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                    const QString& text = {})
{
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent event(type, qtKey, modifiers, nativeScanCode, 0, 0, text);
        QApplication::sendEvent(KeyTarget(form), &event);
    }
}

}  // namespace UserInput
