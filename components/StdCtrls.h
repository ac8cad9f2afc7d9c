#pragma once
// Input controls: text fields, check boxes, drop-down lists, list boxes,
// spin fields, sliders and pages. Each keeps the value the game reads.

#include "components/Controls.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QSlider;
class QSpinBox;
class QTabWidget;

// The longest text a field holds and edits whole: a keystroke in a field
// this full still takes well under 100 ms (bench/name_field).
constexpr qsizetype kWholeTextLength = 32767;

// A text field. It holds and edits its whole text up to kWholeTextLength
// characters, and the player can type no more. A longer text (only the
// program can set one) shows its beginning (see Beginning) while Text
// keeps the whole; the field is then read-only, and only replacing the
// whole text (all of it selected, then a key that types, pastes or
// deletes) makes it editable again, so no part of the excerpt ever
// becomes the text.
class TEdit : public TControl {
public:
    TEdit(TWinControl* parent, QString name);
    const QString& Text() const { return Caption(); }
    void SetText(const QString& text) { SetCaption(text); }
    // Whether the field shows only the beginning of a longer text.
    bool ShowsExcerpt() const { return showsExcerpt_; }
    TNotifyEvent OnChange;

protected:
    void CaptionChanged() override;

private:
    friend class WholeReplacement;
    // Empties the field that showed an excerpt, for the key that replaces it.
    void StartReplacing();
    QLineEdit* edit_;
    bool userEditing_ = false;
    bool showsExcerpt_ = false;
};

class TCheckBox : public TControl {
public:
    TCheckBox(TWinControl* parent, QString name);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);

protected:
    void CaptionChanged() override;

private:
    QCheckBox* box_;
    bool checked_ = false;
};

// An editable drop-down list. Its selection index is the first entry equal
// to its text, ASCII case ignored, or -1 for any other text. The change
// event comes with every change the user makes: each keystroke in the
// field, each entry chosen (also the one already shown, so choosing it
// again repeats what it stands for). Text written by the program runs no
// change handler.
class TComboBox : public TControl {
public:
    TComboBox(TWinControl* parent, QString name);
    void SetItems(const QStringList& items);
    const QStringList& Items() const
    {
        Settle();
        return items_;
    }
    const QString& Text() const { return Caption(); }
    void SetText(const QString& text) { SetCaption(text); }
    int ItemIndex() const;
    void SetItemIndex(int index);
    TNotifyEvent OnChange;

protected:
    void CaptionChanged() override;
    bool ChangesWait() const override { return true; }

private:
    void MakeField();
    void UserChangedText(const QString& text);
    void UserChoseEntry(int index);
    void ShowInField();
    QComboBox* combo_;
    QLineEdit* field_;
    QStringList items_;
    bool mirroring_ = false;
    // Counts the user's text changes; tells whether choosing an entry from
    // the drop-down changed the text already.
    unsigned textChanges_ = 0;
    unsigned textChangesAtPopup_ = 0;
};

class TListBox : public TControl {
public:
    TListBox(TWinControl* parent, QString name);
    int Count() const { return int(items_.size()); }
    const QString& Strings(int index) const;
    void SetStrings(int index, const QString& text);
    void Add(const QString& text);
    void Clear();
    const QStringList& Items() const { return items_; }
    // Lines longer than the list is wide wrap, long runs without a blank
    // too, so the list never needs sideways scrolling. Items keep their text.
    void SetWordWrap(bool wrap);

private:
    QListWidget* list_;
    QStringList items_;
};

// A spin field holds its value within its range.
class TSpinEdit : public TControl {
public:
    TSpinEdit(TWinControl* parent, QString name);
    int Value() const { return value_; }
    void SetValue(int value);
    void SetRange(int minValue, int maxValue);
    TNotifyEvent OnChange;

private:
    QSpinBox* spin_;
    int value_ = 0;
    int min_ = 0;
    int max_ = 100;
    bool mirroring_ = false;
};

// A slider's position is kept as set, also outside its range; it shows the
// nearest position it can.
class TTrackBar : public TControl {
public:
    TTrackBar(TWinControl* parent, QString name);
    int Position() const { return position_; }
    void SetPosition(int position);
    void SetRange(int minValue, int maxValue);
    int Min() const { return min_; }
    int Max() const { return max_; }
    TNotifyEvent OnChange;

private:
    QSlider* slider_;
    int position_ = 0;
    int min_ = 0;
    int max_ = 10;
    bool mirroring_ = false;
};

class TTabSheet : public TWinControl {
public:
    TTabSheet(TWinControl* parent, QString name, QWidget* page);
};

class TPageControl : public TWinControl {
public:
    TPageControl(TWinControl* parent, QString name);
    TTabSheet* AddPage(QString name, const QString& caption);
    int PageIndex() const;
    int PageCount() const { return int(pages_.size()); }
    TTabSheet* Page(int index) const { return pages_.at(size_t(index)); }
    QWidget* ClientWidget() const override { return WidgetAsIs(); }

private:
    QTabWidget* tabs_;
    std::vector<TTabSheet*> pages_;
};
