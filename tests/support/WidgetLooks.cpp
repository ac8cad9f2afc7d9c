/*
 * Turns a form into lines of text, one per control, so a test can compare a window's looks and
 * values with expected lines. ControlValues reads the controls' own properties, while Widgets
 * reads the Qt widgets behind them and ends with the Tab focus chain. Both walk the form's
 * children depth first, so each holder's line comes before its children's lines. Text and the
 * Describe helpers give quoted texts, fonts, rectangles and icons one fixed form.
 */
#include "support/WidgetLooks.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <sstream>

namespace WidgetLooks {

namespace {

// Quotes the text, so an empty one still shows as "".
std::string Text(const QString& s) { return '"' + s.toStdString() + '"'; }

std::string Describe(const QFont& font)
{
    std::ostringstream o;
    // Both sizes are written, and Qt gives -1 for the unit the font was not set in: a 12 pt font
    // gives "family -1px/12pt".
    o << font.family().toStdString() << ' ' << font.pixelSize() << "px/" << font.pointSizeF() << "pt"
      << (font.bold() ? " bold" : "");
    return o.str();
}

std::string Describe(const QRect& r)
{
    std::ostringstream o;
    // A rectangle at 10,20 of 100 by 30 gives "10,20 100x30".
    o << r.x() << ',' << r.y() << ' ' << r.width() << 'x' << r.height();
    return o.str();
}

std::string Describe(const QIcon& icon)
{
    if (icon.isNull()) return "no icon";
    std::ostringstream o;
    o << "icon";
    // Lists the sizes the icon holds, then the colour of the middle pixel of its 16x16 picture in
    // hexadecimal. Two icons with the same sizes but different pictures then differ.
    for (const QSize& size : icon.availableSizes()) o << ' ' << size.width() << 'x' << size.height();
    const QImage image = icon.pixmap(16, 16).toImage();
    o << " pixel " << std::hex << image.pixel(8, 8) << std::dec;
    return o.str();
}

// Appends one line per child of holder. Each child that holds others is followed by its own
// children's lines, so the lines follow the tree depth first.
void ValuesOf(const TWinControl& holder, std::vector<std::string>& lines)
{
    for (const TControl* c : holder.Children()) {
        std::ostringstream o;
        o << c->Name().toStdString() << ": " << c->Left() << ',' << c->Top() << ' ' << c->Width() << 'x'
          << c->Height() << ' ' << Text(c->Caption()) << " colour " << c->Color() << (c->Enabled() ? "" : " disabled")
          << (c->Visible() ? "" : " hidden") << " tab " << c->TabOrder();
        // Each cast adds text only for its own kind of control; every other control gets the
        // common part alone.
        if (const auto* label = dynamic_cast<const TLabel*>(c)) o << (label->AutoSize() ? " auto-size" : "");
        if (const auto* combo = dynamic_cast<const TComboBox*>(c))
            o << " items " << Text(combo->Items().join(u'|')) << " index " << combo->ItemIndex();
        lines.push_back(o.str());
        if (const auto* inner = dynamic_cast<const TWinControl*>(c)) ValuesOf(*inner, lines);
    }
}

void WidgetOf(QWidget* window, QWidget* w, std::ostringstream& o)
{
    // isVisibleTo(window) is false when the widget or any parent below the window is hidden, so a
    // control inside a hidden panel also shows as unseen.
    o << w->metaObject()->className() << ' ' << Describe(w->geometry()) << (w->isVisibleTo(window) ? "" : " unseen")
      << (w->isEnabled() ? "" : " disabled") << ' ' << Describe(w->font()) << " focus " << w->focusPolicy()
      << " window colour " << w->palette().color(QPalette::Window).name().toStdString()
      << (w->autoFillBackground() ? " filled" : "");
    if (auto* label = qobject_cast<QLabel*>(w))
        o << " text " << Text(label->text()) << " align " << label->alignment() << (label->wordWrap() ? " wrap" : "")
          << (label->pixmap().isNull() ? "" : " picture");
    if (auto* button = qobject_cast<QAbstractButton*>(w))
        o << " text " << Text(button->text()) << ' ' << Describe(button->icon()) << ' ' << button->iconSize().width()
          << (button->isChecked() ? " checked" : "");
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        QStringList items;
        for (int i = 0; i < combo->count(); ++i) items << combo->itemText(i);
        o << " items " << Text(items.join(u'|')) << " current " << combo->currentIndex() << ' '
          << Text(combo->currentText()) << " shows " << combo->maxVisibleItems();
        // An editable combo box has a field, which is described with its own place, text, cursor
        // position and font; a combo box without one prints "no field".
        if (QLineEdit* field = combo->lineEdit())
            o << " field " << Describe(field->geometry()) << ' ' << Text(field->text()) << " at "
              << field->cursorPosition() << ' ' << Describe(field->font())
              << (field->isVisibleTo(window) ? "" : " unseen");
        else
            o << " no field";
    }
    if (auto* edit = qobject_cast<QLineEdit*>(w)) o << " text " << Text(edit->text());
    if (auto* spin = qobject_cast<QSpinBox*>(w)) o << " value " << spin->value() << " of " << spin->maximum();
    if (auto* slider = qobject_cast<QSlider*>(w)) o << " value " << slider->value() << " of " << slider->maximum();
    if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
        o << " page " << tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) o << ' ' << Text(tabs->tabText(i));
    }
}

void WidgetsOf(QWidget* window, const TWinControl& holder, std::vector<std::string>& lines)
{
    for (const TControl* c : holder.Children()) {
        std::ostringstream o;
        o << c->Name().toStdString() << ": ";
        // Each control's line describes the widget it stands for, and visibility is judged against
        // the window.
        WidgetOf(window, c->Widget(), o);
        lines.push_back(o.str());
        if (const auto* inner = dynamic_cast<const TWinControl*>(c)) WidgetsOf(window, *inner, lines);
    }
}

}  // namespace

std::vector<std::string> ControlValues(const TForm& form)
{
    // The form's own line, its name and quoted caption, comes before its controls' lines.
    std::vector<std::string> lines{form.Name().toStdString() + ": " + Text(form.Caption())};
    ValuesOf(form, lines);
    return lines;
}

std::vector<std::string> Widgets(TForm& form)
{
    QMainWindow* window = form.Window();
    std::vector<std::string> lines;
    std::ostringstream o;
    // The first line gives the window's title, its icon and the size of the client area.
    o << "window " << Text(window->windowTitle()) << ' ' << Describe(window->windowIcon()) << " client "
      << form.ClientWidget()->width() << 'x' << form.ClientWidget()->height();
    lines.push_back(o.str());
    WidgetsOf(window, form, lines);
    // The widgets that Tab can reach, in the focus chain's order.
    std::ostringstream chain;
    chain << "focus chain:";
    // Follows nextInFocusChain from the window round to itself, stopping early at a null. Widgets
    // whose policy lacks Tab focus are skipped, and a widget that no control stands for is named
    // "?".
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) != Qt::TabFocus) continue;
        const TControl* c = TControl::FromWidget(w);
        chain << ' ' << (c ? c->Name().toStdString() : "?") << '/' << w->metaObject()->className();
    }
    lines.push_back(chain.str());
    return lines;
}

}  // namespace WidgetLooks
