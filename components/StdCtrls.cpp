#include "components/StdCtrls.h"

#include "components/Application.h"
#include "components/SysUtils.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <algorithm>

namespace {

void Fire(TControl* sender, const TNotifyEvent& handler)
{
    if (handler) HandleEvent([&] { handler(sender); });
}

// ASCII letters compared without case; everything else exactly.
bool SameTextAscii(const QString& a, const QString& b)
{
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        char16_t x = a[i].unicode(), y = b[i].unicode();
        if (x >= u'a' && x <= u'z') x = char16_t(x - 32);
        if (y >= u'a' && y <= u'z') y = char16_t(y - 32);
        if (x != y) return false;
    }
    return true;
}

}  // namespace

// ---- TEdit ----

TEdit::TEdit(TWinControl* parent, QString name) : TControl(parent, std::move(name), new QLineEdit)
{
    edit_ = static_cast<QLineEdit*>(Widget());
    QObject::connect(edit_, &QLineEdit::textEdited, edit_, [this](const QString& text) {
        SetCaption(text);
    });
}

void TEdit::CaptionChanged()
{
    if (edit_->text() != Caption()) edit_->setText(Caption());
    Fire(this, OnChange);
}

// ---- TCheckBox ----

TCheckBox::TCheckBox(TWinControl* parent, QString name) : TControl(parent, std::move(name), new QCheckBox)
{
    box_ = static_cast<QCheckBox*>(Widget());
    QObject::connect(box_, &QCheckBox::toggled, box_, [this](bool on) { checked_ = on; });
}

void TCheckBox::SetChecked(bool checked)
{
    checked_ = checked;
    box_->setChecked(checked);
}

void TCheckBox::CaptionChanged() { box_->setText(Caption()); }

// ---- TComboBox ----

TComboBox::TComboBox(TWinControl* parent, QString name) : TControl(parent, std::move(name), new QComboBox)
{
    combo_ = static_cast<QComboBox*>(Widget());
    combo_->setEditable(true);
    combo_->setInsertPolicy(QComboBox::NoInsert);
    combo_->setCompleter(nullptr);
    combo_->setMaxVisibleItems(12);
    QObject::connect(combo_, &QComboBox::editTextChanged, combo_, [this](const QString& text) {
        if (!mirroring_) TextEdited(text);
    });
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int index) {
        // Choosing an entry puts its text into the field; choosing the one
        // already shown counts as a change too.
        if (mirroring_ || index < 0 || index >= items_.size()) return;
        if (Caption() == items_[index])
            Fire(this, OnChange);
        else
            SetCaption(items_[index]);
    });
}

void TComboBox::SetItems(const QStringList& items)
{
    items_ = items;
    mirroring_ = true;
    const QString text = Caption();
    combo_->clear();
    combo_->addItems(items_);
    combo_->setEditText(text);
    mirroring_ = false;
}

int TComboBox::ItemIndex() const
{
    for (int i = 0; i < items_.size(); ++i)
        if (SameTextAscii(items_[i], Caption())) return i;
    return -1;
}

void TComboBox::SetItemIndex(int index)
{
    SetCaption(index >= 0 && index < items_.size() ? items_[index] : QString());
}

void TComboBox::TextEdited(const QString& text)
{
    if (text == Caption()) return;
    SetCaption(text);
}

void TComboBox::CaptionChanged()
{
    mirroring_ = true;
    if (combo_->currentText() != Caption()) combo_->setEditText(Caption());
    const int index = ItemIndex();
    if (index >= 0 && combo_->currentIndex() != index) {
        combo_->setCurrentIndex(index);
        combo_->setEditText(Caption());
    }
    mirroring_ = false;
    Fire(this, OnChange);
}

// ---- TListBox ----

TListBox::TListBox(TWinControl* parent, QString name) : TControl(parent, std::move(name), new QListWidget)
{
    list_ = static_cast<QListWidget*>(Widget());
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
    spin_ = static_cast<QSpinBox*>(Widget());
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
    slider_ = static_cast<QSlider*>(Widget());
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
    tabs_ = static_cast<QTabWidget*>(Widget());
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

void TPageControl::SetPageIndex(int index) { tabs_->setCurrentIndex(index); }
