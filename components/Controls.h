#pragma once
// Components, controls and their events. Each control owns the state the
// game reads back (bounds, caption, colour, enabled flag) and mirrors it
// into its Qt widget; reads never come from what Qt may have rounded.
//
// Loading fonts and measuring text is most of what making a window costs,
// and the player may never open most windows. So while a window is being
// made (its layout and creation handler), its labels' and drop-down lists'
// changes wait (see Later) until the window is first shown, or until
// anything reads the control, changes it later or asks for a widget of its
// window. They then run in the order they were made, so nothing the game or
// the screen sees differs from running them at once. A font given to a
// panel or a window reaches the controls in it, so it first runs what they
// hold waiting.

#include "components/Graphics.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QPushButton;
class TForm;
class TWinControl;

class TObject {
public:
    virtual ~TObject() = default;
};

using TNotifyEvent = std::function<void(TObject* sender)>;

enum TShiftStateFlag : unsigned { ssShift = 1, ssAlt = 2, ssCtrl = 4 };
using TShiftState = unsigned;
// Key is the virtual-key code, passed in and out.
using TKeyEvent = std::function<void(TObject* sender, std::uint16_t& key, TShiftState shift)>;

// Owns the components made with it as owner; frees them with itself. A
// component freed before its owner leaves the owner's list.
class TComponent : public TObject {
public:
    TComponent(TComponent* owner, QString name);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    const QString& Name() const { return name_; }
    TComponent* Owner() const { return owner_; }

private:
    TComponent* owner_;
    QString name_;
    std::vector<std::unique_ptr<TComponent>> owned_;
};

class TControl : public TComponent {
public:
    // The control belongs to the form of its parent and lives in the
    // parent's client area. The widget is adopted by the parent.
    TControl(TWinControl* parent, QString name, QWidget* widget, TComponent* owner = nullptr);
    // Leaves its parent's list of children.
    ~TControl() override;

    int Left() const { Settle(); return left_; }
    int Top() const { Settle(); return top_; }
    int Width() const { Settle(); return width_; }
    int Height() const { Settle(); return height_; }
    void SetLeft(int left);
    void SetTop(int top);
    void SetHeight(int height);  // a negative height gives 0; the top stays
    void SetBounds(int left, int top, int width, int height);

    const QString& Caption() const { Settle(); return caption_; }
    void SetCaption(const QString& caption);
    TColor Color() const { Settle(); return color_; }
    void SetColor(TColor color);
    bool Enabled() const { Settle(); return enabled_; }
    void SetEnabled(bool enabled);
    bool Visible() const { Settle(); return visible_; }
    void SetVisible(bool visible);

    // The height of a line of text in pixels.
    void SetFontHeight(int pixels);
    void SetFontBold(bool bold);
    void SetFontName(const QString& family);
    void SetTabOrder(int order) { tabOrder_ = order; }
    int TabOrder() const { return tabOrder_; }

    TWinControl* Parent() const { return parent_; }
    TForm* Form() const { return form_; }
    // The Qt widget, with every change made to the control (and to the rest
    // of its window) applied.
    QWidget* Widget() const;
    // The widget as it stands, for the component layer's own work, which
    // must not bring waiting changes forward.
    QWidget* WidgetAsIs() const { return widget_; }

    // The control a Qt widget stands for (walking up to the nearest one).
    static TControl* FromWidget(QWidget* widget);

    TKeyEvent OnKeyDown;

    // Runs the control's waiting changes, in order.
    void Settle() const
    {
        if (!waiting_.empty()) RunWaiting();
    }

protected:
    virtual void CaptionChanged() {}
    virtual void ColorChanged() {}
    virtual void BoundsChanged();

    // Controls whose every change measures text or loads a font: while the
    // window is being made, all their changes wait.
    virtual bool ChangesWait() const { return false; }
    // Work that costs start-up time and only matters once the window is seen
    // or the control is read: it waits while the window is being made and
    // has never been shown. Says whether it waits; when it does not, what
    // waits already runs first.
    bool Later(std::function<void()> work);
    // Any other change: it waits behind waiting work (or when all the
    // control's changes wait), so the control's changes keep their order.
    bool InTurn(std::function<void()> work);
    // A font change. The controls held inside inherit the font, so what
    // they hold waiting runs first, under the font they had when it was
    // made, as it would have run at once; then the change applies at once.
    bool FontInTurn(std::function<void()> work);

private:
    friend class TForm;
    friend class TWinControl;  // forgets a parent that goes first
    // Forgets its form, which goes first; so do the controls it holds.
    void ForgetForm();
    bool MayWait() const;
    bool Hold(std::function<void()> work, bool waits);
    void RunWaiting() const;
    TWinControl* parent_;
    TForm* form_ = nullptr;
    QPointer<QWidget> widget_;
    mutable std::vector<std::function<void()>> waiting_;
    mutable bool settling_ = false;
    int left_ = 0, top_ = 0, width_ = 0, height_ = 0;
    QString caption_;
    TColor color_ = clDefault;
    bool enabled_ = true;
    bool visible_ = true;
    int tabOrder_ = 0;
};

// A control that holds other controls in its client area.
class TWinControl : public TControl {
public:
    TWinControl(TWinControl* parent, QString name, QWidget* widget, TComponent* owner = nullptr);
    // Children owned elsewhere may outlive it: they forget it.
    ~TWinControl() override;
    // Where child widgets go; the control's own widget unless it has a frame.
    virtual QWidget* ClientWidget() const { return WidgetAsIs(); }
    // Applies the tab orders its children were given: Tab walks them in
    // that order, and a child that holds controls passes through its own
    // before the next child.
    void ApplyTabOrder();
    // The first shown, enabled control that Tab walks to, if any.
    QWidget* FirstTabStop() const;
    void AddChild(TControl* child) { children_.push_back(child); }
    void RemoveChild(TControl* child);
    const std::vector<TControl*>& Children() const { return children_; }
    // Runs the waiting changes of every control it holds, at any depth.
    void SettleChildren() const;

private:
    std::vector<TControl*> children_;
};

enum class TAlignment { LeftJustify, Center, RightJustify };

class TLabel : public TControl {
public:
    TLabel(TWinControl* parent, QString name);
    // Auto-sizing labels take the size of their text at every caption change
    // (a centred one about the middle of the box it had).
    void SetAutoSize(bool autoSize);
    bool AutoSize() const { Settle(); return autoSize_; }
    void SetAlignment(TAlignment alignment);
    void SetWordWrap(bool wrap);
    // A fixed-size label whose text is taller or wider than its box shows
    // the whole text all the same, running on below it and to the side its
    // alignment gives; its bounds stay as they were set.
    void SetShowWholeText(bool whole);
    // A label that shows a value from outside (a name, a game file's text)
    // shows an excerpt of its caption (see Excerpt); Caption keeps the
    // whole.
    void SetShowsValue(bool showsValue);
    // Gives the font the largest line height (as SetFontHeight), at most
    // lineHeight and at least 8, at which each line of the caption (lines
    // split at carriage returns) is at most width pixels wide. A lineHeight
    // of 0 starts from the line height of the present font. Bold and family
    // stay.
    void FitFont(int lineHeight, int width);
    // Gives the font the largest line height from largest down to smallest
    // at which the word-wrapped caption is no taller than the label's box
    // (smallest when none is).
    void FitWrappedFont(int largest, int smallest);

protected:
    void CaptionChanged() override;
    void ColorChanged() override;
    void BoundsChanged() override;
    bool ChangesWait() const override { return true; }

private:
    void FitToText();
    void PlaceWidget();
    QLabel* label_;
    bool autoSize_ = true;
    bool wholeText_ = false;
    bool showsValue_ = false;
};

class TPanel : public TWinControl {
public:
    TPanel(TWinControl* parent, QString name);

protected:
    void ColorChanged() override;
};

class TBrush {
public:
    explicit TBrush(std::function<void()> changed) : changed_(std::move(changed)) {}
    TColor Color() const { return color_; }
    void SetColor(TColor color);

private:
    TColor color_ = clWhite;
    std::function<void()> changed_;
};

enum class TShapeType { Rectangle, Circle, Ellipse };

class TShape : public TControl {
public:
    TShape(TWinControl* parent, QString name);
    TBrush& Brush() { return brush_; }
    const TBrush& Brush() const { return brush_; }
    void SetShape(TShapeType shape);
    TShapeType Shape() const { return shape_; }

private:
    TBrush brush_;
    TShapeType shape_ = TShapeType::Rectangle;
};

class TButton : public TControl {
public:
    TButton(TWinControl* parent, QString name);
    // A window's default button, freed, leaves it without one.
    ~TButton() override;
    // Runs the click handler, only while the button is enabled.
    void Click();
    // The button that Return, pressed and released in its window, clicks.
    void SetDefault(bool isDefault);
    TNotifyEvent OnClick;

protected:
    void CaptionChanged() override;
    QPushButton* button_;
};

enum class TBitBtnKind { Custom, OK, Cancel };

// A push button with a picture: the toolkit's stock OK and Cancel glyphs,
// or one of our own.
class TBitBtn : public TButton {
public:
    TBitBtn(TWinControl* parent, QString name);
    void SetKind(TBitBtnKind kind);
    void SetGlyph(const QString& resourcePath);

private:
    void ShowKind();
    TBitBtnKind kind_ = TBitBtnKind::Custom;
    bool kindPending_ = false;
};

// A picture from our resources, drawn with its transparency.
class TImage : public TControl {
public:
    TImage(TWinControl* parent, QString name);
    void SetPicture(const QString& resourcePath);
    void SetPicture(const QPixmap& picture);
    bool HasPicture() const;

private:
    void LoadPendingPicture() const;
    QLabel* label_;
    mutable QString pendingPicture_;
};
