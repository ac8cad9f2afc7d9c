#include "components/StdCtrls.h"

#include "components/Application.h"
#include "components/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QValidator>

#include <algorithm>
#include <functional>

namespace {

void Fire(TControl* sender, const TNotifyEvent& handler)
{
    if (handler) HandleEvent([&] { handler(sender); });
}

}  // namespace

// ---- TEdit ----

namespace {

bool IsLineBreak(QChar c) { return c == u'\n' || c == u'\r'; }

// A text field holds one line, whatever is pasted or dropped into it: a
// line break becomes a blank, and those that end the pasted text (the
// cursor stands after them) or the whole text go. A name saved with a
// break in it would no longer load.
class OneLine : public QValidator {
public:
    using QValidator::QValidator;

    State validate(QString& text, int& cursor) const override
    {
        if (!std::any_of(text.cbegin(), text.cend(), IsLineBreak)) return Acceptable;
        QString line;
        line.reserve(text.size());
        int newCursor = cursor;
        for (qsizetype i = 0; i < text.size();) {
            if (!IsLineBreak(text[i])) {
                line += text[i++];
                continue;
            }
            qsizetype end = i;
            while (end < text.size() && IsLineBreak(text[end])) ++end;
            int breaks = 0;
            for (qsizetype j = i; j < end; ++j)
                if (!(text[j] == u'\n' && j > i && text[j - 1] == u'\r')) ++breaks;  // CR LF is one break
            const bool trailing = end == cursor || end == text.size();
            const int blanks = trailing ? 0 : breaks;
            line += QString(blanks, u' ');
            if (cursor >= end)
                newCursor -= int(end - i) - blanks;
            else if (cursor > i)
                newCursor = int(line.size());
            i = end;
        }
        text = line;
        cursor = newCursor;
        return Acceptable;
    }
};

}  // namespace

// Lets a key that would replace the whole of a shown excerpt through to
// the field, which is emptied first; every other key meets a read-only
// field.
class WholeReplacement : public QObject {
public:
    explicit WholeReplacement(TEdit* field) : QObject(field->edit_), field_(field) {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (!field_->showsExcerpt_ || !AllSelected()) return false;
        if (event->type() == QEvent::KeyPress && Replaces(*static_cast<QKeyEvent*>(event)))
            field_->StartReplacing();
        else if (event->type() == QEvent::InputMethod &&
                 !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty())
            field_->StartReplacing();
        return false;
    }

private:
    bool AllSelected() const
    {
        const QLineEdit* edit = field_->edit_;
        return edit->selectionStart() == 0 && edit->selectionLength() == edit->text().size();
    }

    static bool Replaces(const QKeyEvent& key)
    {
        if (key.matches(QKeySequence::Paste) || key.key() == Qt::Key_Backspace || key.key() == Qt::Key_Delete)
            return true;
        const bool shortcut = key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
        return !shortcut && !key.text().isEmpty() && key.text().at(0).isPrint();
    }

    TEdit* field_;
};

TEdit::TEdit(TWinControl* parent, QString name) : TControl(parent, std::move(name), new QLineEdit)
{
    edit_ = static_cast<QLineEdit*>(WidgetAsIs());
    edit_->setMaxLength(int(kWholeTextLength));
    edit_->setValidator(new OneLine(edit_));
    edit_->installEventFilter(new WholeReplacement(this));
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& text) {
        userEditing_ = true;
        SetCaption(text);
        userEditing_ = false;
    });
}

void TEdit::StartReplacing()
{
    // setText, not clear(): it forgets the undo history, so no undo can
    // bring the excerpt back as the text.
    showsExcerpt_ = false;
    edit_->setReadOnly(false);
    edit_->setText(QString());
    userEditing_ = true;
    SetCaption(QString());
    userEditing_ = false;
}

void TEdit::CaptionChanged()
{
    if (!userEditing_) {
        showsExcerpt_ = Caption().size() > kWholeTextLength;
        const QString shown = showsExcerpt_ ? Beginning(Caption()) : Caption();
        if (edit_->text() != shown) edit_->setText(shown);
        edit_->setReadOnly(showsExcerpt_);
    }
    Fire(this, OnChange);
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(TWinControl* parent, QString name) : TControl(parent, std::move(name), new QCheckBox)
{
    box_ = static_cast<QCheckBox*>(WidgetAsIs());
    QObject::connect(box_, &QCheckBox::toggled, box_, [this](bool on) { checked_ = on; });
}

void TCheckBox::SetChecked(bool checked)
{
    checked_ = checked;
    box_->setChecked(checked);
}

void TCheckBox::CaptionChanged() { box_->setText(Caption()); }

// ---- TComboBox ----

namespace {

// Tells when the drop-down opens.
class ListWidget : public QComboBox {
public:
    std::function<void()> popupShown;

    void showPopup() override
    {
        if (popupShown) popupShown();
        QComboBox::showPopup();
    }
};

}  // namespace

TComboBox::TComboBox(TWinControl* parent, QString name) : TControl(parent, std::move(name), new ListWidget)
{
    auto* list = static_cast<ListWidget*>(WidgetAsIs());
    combo_ = list;
    // Setting up the field costs start-up time, in a window that may never
    // open. The line edit itself is made now: made later, after the window's
    // other widgets, it would stand apart from its list in the focus chain,
    // and Tab would reach it out of turn.
    field_ = new QLineEdit(combo_);
    if (!InTurn([this] { MakeField(); })) MakeField();
    list->popupShown = [this] {
        textChangesAtPopup_ = textChanges_;
    };
    QObject::connect(combo_, &QComboBox::editTextChanged, combo_, [this](const QString& text) {
        if (!mirroring_) UserChangedText(text);
    });
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int index) {
        if (!mirroring_) UserChoseEntry(index);
    });
}

void TComboBox::MakeField()
{
    combo_->setEditable(true);
    // Qt's own line edit gives way to the one made with the list.
    field_->setPalette(combo_->lineEdit()->palette());
    combo_->setLineEdit(field_);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCompleter(nullptr);
    combo_->setMaxVisibleItems(12);
}

void TComboBox::SetItems(const QStringList& items)
{
    if (InTurn([=, this] { SetItems(items); })) return;
    items_ = items;
    mirroring_ = true;
    combo_->clear();
    combo_->addItems(items_);
    mirroring_ = false;
    ShowInField();
}

int TComboBox::ItemIndex() const
{
    Settle();
    for (int i = 0; i < items_.size(); ++i)
        if (SameTextAscii(items_[i], Caption())) return i;
    return -1;
}

void TComboBox::SetItemIndex(int index)
{
    if (InTurn([=, this] { SetItemIndex(index); })) return;
    SetCaption(index >= 0 && index < items_.size() ? items_[index] : QString());
}

void TComboBox::UserChangedText(const QString& text)
{
    if (text == Caption()) return;
    ++textChanges_;
    SetCaption(text);
    Fire(this, OnChange);
}

void TComboBox::UserChoseEntry(int index)
{
    // Choosing an entry puts its text into the field, which has run the
    // change handler already unless the field showed that text before.
    if (index < 0 || index >= items_.size()) return;
    if (textChanges_ != textChangesAtPopup_) return;
    if (Caption() != items_[index]) {
        UserChangedText(items_[index]);
        return;
    }
    Fire(this, OnChange);
}

void TComboBox::CaptionChanged() { ShowInField(); }

// Shows the text in the field and keeps the drop-down's highlighted entry
// on the selected one, leaving the cursor where the user had it.
void TComboBox::ShowInField()
{
    mirroring_ = true;
    QLineEdit* edit = combo_->lineEdit();
    const int cursor = edit->cursorPosition();
    const bool typing = combo_->currentText() == Caption();
    const int index = ItemIndex();
    if (index >= 0 && combo_->currentIndex() != index) combo_->setCurrentIndex(index);
    if (combo_->currentText() != Caption()) combo_->setEditText(Caption());
    if (typing) edit->setCursorPosition(cursor);
    mirroring_ = false;
}

// ---- TListBox ----

TListBox::TListBox(TWinControl* parent, QString name) : TControl(parent, std::move(name), new QListWidget)
{
    list_ = static_cast<QListWidget*>(WidgetAsIs());
}

namespace {

// Shows each item as it can wrap; the item's own text is left as it is.
class WrappingDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->text = WrappableText(option->text);
    }
};

}  // namespace

void TListBox::SetWordWrap(bool wrap)
{
    list_->setWordWrap(wrap);
    list_->setTextElideMode(wrap ? Qt::ElideNone : Qt::ElideRight);
    list_->setHorizontalScrollBarPolicy(wrap ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    list_->setResizeMode(wrap ? QListView::Adjust : QListView::Fixed);
    // The view does not free the delegate it had.
    QAbstractItemDelegate* const old = list_->itemDelegate();
    list_->setItemDelegate(wrap ? new WrappingDelegate(list_) : new QStyledItemDelegate(list_));
    delete old;
}

const QString& TListBox::Strings(int index) const
{
    if (index < 0 || index >= Count())
        throw EListError(QStringLiteral("List index (%1) out of bounds").arg(index));
    return items_[index];
}

void TListBox::SetStrings(int index, const QString& text)
{
    Strings(index);
    items_[index] = text;
    list_->item(index)->setText(text);
}

void TListBox::Add(const QString& text)
{
    items_.append(text);
    list_->addItem(text);
}

void TListBox::Clear()
{
    items_.clear();
    list_->clear();
}

// ---- TSpinEdit ----

TSpinEdit::TSpinEdit(TWinControl* parent, QString name) : TControl(parent, std::move(name), new QSpinBox)
{
    spin_ = static_cast<QSpinBox*>(WidgetAsIs());
    spin_->setRange(min_, max_);
    QObject::connect(spin_, &QSpinBox::valueChanged, spin_, [this](int value) {
        if (!mirroring_) SetValue(value);
    });
}

void TSpinEdit::SetRange(int minValue, int maxValue)
{
    min_ = minValue;
    max_ = maxValue;
    mirroring_ = true;
    spin_->setRange(min_, max_);
    mirroring_ = false;
    SetValue(value_);
}

void TSpinEdit::SetValue(int value)
{
    value = std::clamp(value, min_, max_);
    if (value == value_) return;
    value_ = value;
    mirroring_ = true;
    spin_->setValue(value_);
    mirroring_ = false;
    Fire(this, OnChange);
}

// ---- TTrackBar ----

TTrackBar::TTrackBar(TWinControl* parent, QString name)
    : TControl(parent, std::move(name), new QSlider(Qt::Horizontal))
{
    slider_ = static_cast<QSlider*>(WidgetAsIs());
    slider_->setTickPosition(QSlider::TicksBothSides);
    slider_->setTickInterval(1);
    slider_->setPageStep(1);
    slider_->setRange(min_, max_);
    QObject::connect(slider_, &QSlider::valueChanged, slider_, [this](int value) {
        if (!mirroring_) SetPosition(value);
    });
}

void TTrackBar::SetRange(int minValue, int maxValue)
{
    min_ = minValue;
    max_ = maxValue;
    mirroring_ = true;
    slider_->setRange(min_, max_);
    slider_->setValue(std::clamp(position_, min_, max_));
    mirroring_ = false;
}

void TTrackBar::SetPosition(int position)
{
    if (position == position_) return;
    position_ = position;
    mirroring_ = true;
    slider_->setValue(std::clamp(position_, min_, max_));
    mirroring_ = false;
    Fire(this, OnChange);
}

// ---- pages ----

TTabSheet::TTabSheet(TWinControl* parent, QString name, QWidget* page)
    : TWinControl(parent, std::move(name), page)
{
}

TPageControl::TPageControl(TWinControl* parent, QString name) : TWinControl(parent, std::move(name), new QTabWidget)
{
    tabs_ = static_cast<QTabWidget*>(WidgetAsIs());
}

TTabSheet* TPageControl::AddPage(QString name, const QString& caption)
{
    auto* page = new QWidget;
    // The sheet is parented by the tab widget when it is added as a page.
    auto* sheet = new TTabSheet(this, std::move(name), page);
    tabs_->addTab(page, caption);
    pages_.push_back(sheet);
    return sheet;
}

int TPageControl::PageIndex() const { return tabs_->currentIndex(); }

