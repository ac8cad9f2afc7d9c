#include "components/Controls.h"

#include "components/Application.h"
#include "components/Forms.h"
#include "components/SysUtils.h"

#include <QEvent>
#include <QFontInfo>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStringList>
#include <QStyle>

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

constexpr const char* kControlProperty = "tkControl";

// Qt holds a widget's size up to QWIDGETSIZE_MAX and adds sizes to
// positions in int. A control's bounds may be anything a game file gives,
// so Qt gets only their part within a span it can hold, centred on the
// parent's corner and far larger than any screen: all of them that shows.
constexpr std::int64_t kQtReach = QWIDGETSIZE_MAX / 2;

std::pair<int, int> QtSpan(std::int64_t from, std::int64_t size)
{
    const std::int64_t start = std::clamp(from, -kQtReach, kQtReach);
    const std::int64_t end = std::clamp(from + std::max<std::int64_t>(size, 0), -kQtReach, kQtReach);
    return {int(start), int(end - start)};
}

QRect QtGeometry(std::int64_t left, std::int64_t top, std::int64_t width, std::int64_t height)
{
    const auto [x, w] = QtSpan(left, width);
    const auto [y, h] = QtSpan(top, height);
    return QRect(x, y, w, h);
}

// Runs an action once, as the widget first comes on the screen (before it is
// painted). Looks that only the screen needs wait until then.
class AtFirstShow : public QObject {
public:
    AtFirstShow(QWidget* widget, std::function<void()> action) : QObject(widget), action_(std::move(action))
    {
        widget->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show) {
            watched->removeEventFilter(this);
            action_();
            deleteLater();
        }
        return false;
    }

private:
    std::function<void()> action_;
};

void WhenFirstShown(QWidget* widget, std::function<void()> action)
{
    if (widget->isVisible())
        action();
    else
        new AtFirstShow(widget, std::move(action));
}

}  // namespace

TComponent::TComponent(TComponent* owner, QString name) : owner_(owner), name_(std::move(name))
{
    if (owner_) owner_->owned_.emplace_back(this);
}

TComponent::~TComponent()
{
    // Later components may refer to earlier ones: free in reverse order.
    // Each leaves the list before it is freed.
    while (!owned_.empty()) {
        std::unique_ptr<TComponent> last = std::move(owned_.back());
        owned_.pop_back();
        last.reset();
    }
    if (owner_) {
        auto& list = owner_->owned_;
        const auto mine = std::find_if(list.begin(), list.end(), [this](const auto& c) { return c.get() == this; });
        if (mine != list.end()) {
            mine->release();
            list.erase(mine);
        }
    }
}

TControl::TControl(TWinControl* parent, QString name, QWidget* widget, TComponent* owner)
    : TComponent(owner ? owner : parent, std::move(name)), parent_(parent), form_(parent ? parent->form_ : nullptr),
      widget_(widget)
{
    widget_->setProperty(kControlProperty, QVariant::fromValue(static_cast<void*>(this)));
    widget_->setObjectName(Name());
    if (parent_) {
        widget_->setParent(parent_->ClientWidget());
        parent_->AddChild(this);
        widget_->show();
    }
}

TControl::~TControl()
{
    if (parent_) parent_->RemoveChild(this);
    if (widget_) {
        widget_->setProperty(kControlProperty, QVariant());
        delete widget_.data();
    }
}

TControl* TControl::FromWidget(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        const QVariant v = w->property(kControlProperty);
        if (v.isValid()) return static_cast<TControl*>(v.value<void*>());
    }
    return nullptr;
}

QWidget* TControl::Widget() const
{
    if (form_)
        form_->Realize();
    else
        Settle();
    return widget_;
}

bool TControl::MayWait() const { return !settling_ && form_ && form_->Making() && !form_->Realized(); }

bool TControl::Hold(std::function<void()> work, bool waits)
{
    if (!MayWait() || !waits) {
        Settle();  // what waits from the window's making comes first
        return false;
    }
    waiting_.push_back(std::move(work));
    return true;
}

bool TControl::Later(std::function<void()> work) { return Hold(std::move(work), true); }

bool TControl::InTurn(std::function<void()> work) { return Hold(std::move(work), ChangesWait() || !waiting_.empty()); }

bool TControl::FontInTurn(std::function<void()> work)
{
    const auto* holder = dynamic_cast<const TWinControl*>(this);
    if (!holder) return InTurn(std::move(work));
    holder->SettleChildren();
    Settle();
    return false;
}

void TControl::RunWaiting() const
{
    if (settling_) return;
    // While they run, the changes (and those they make in turn) apply at once.
    struct Settling {
        bool& flag;
        explicit Settling(bool& f) : flag(f) { flag = true; }
        ~Settling() { flag = false; }
    } settling(settling_);
    std::vector<std::function<void()>> work;
    work.swap(waiting_);
    for (const auto& change : work) change();
}

void TControl::ForgetForm()
{
    form_ = nullptr;
    if (const auto* holder = dynamic_cast<const TWinControl*>(this))
        for (TControl* child : holder->Children()) child->ForgetForm();
}

// The other sides are read first, which runs what waits.
void TControl::SetLeft(int left) { SetBounds(left, Top(), Width(), Height()); }
void TControl::SetTop(int top) { SetBounds(Left(), top, Width(), Height()); }
void TControl::SetHeight(int height) { SetBounds(Left(), Top(), Width(), height); }

void TControl::SetBounds(int left, int top, int width, int height)
{
    if (InTurn([=, this] { SetBounds(left, top, width, height); })) return;
    width = std::max(width, 0);
    height = std::max(height, 0);
    if (left == left_ && top == top_ && width == width_ && height == height_) return;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    BoundsChanged();
}

void TControl::BoundsChanged()
{
    if (widget_) widget_->setGeometry(QtGeometry(left_, top_, width_, height_));
}

void TControl::SetCaption(const QString& caption)
{
    if (InTurn([=, this] { SetCaption(caption); })) return;
    caption_ = caption;
    CaptionChanged();
}

void TControl::SetColor(TColor color)
{
    if (InTurn([=, this] { SetColor(color); })) return;
    color_ = color;
    ColorChanged();
}

void TControl::SetEnabled(bool enabled)
{
    if (InTurn([=, this] { SetEnabled(enabled); })) return;
    enabled_ = enabled;
    if (widget_) widget_->setEnabled(enabled);
}

void TControl::SetVisible(bool visible)
{
    if (InTurn([=, this] { SetVisible(visible); })) return;
    visible_ = visible;
    if (widget_) widget_->setVisible(visible);
}

void TControl::SetFontHeight(int pixels)
{
    if (FontInTurn([=, this] { SetFontHeight(pixels); })) return;
    // The height is that of a line of text (ascent and descent), so a label
    // as tall as its font height shows its text whole: the largest pixel size
    // whose line is no higher. Each size tried loads a font engine, which
    // costs start-up time, so the search starts at a guess from the present
    // font's proportions and walks from there (lines grow with the size).
    QFont font = widget_->font();
    const int largest = std::max(1, pixels);
    const auto lineHeight = [&font](int size) {
        font.setPixelSize(size);
        return QFontMetrics(font).height();
    };
    const QFontMetricsF present(font);
    const qreal perPixel = present.height() / std::max(1, QFontInfo(font).pixelSize());
    int size = std::clamp(int(largest / std::max(perPixel, qreal(1))), 1, largest);
    if (lineHeight(size) > pixels) {
        while (size > 1 && lineHeight(size - 1) > pixels) --size;
        if (size > 1) --size;
    } else {
        while (size < largest && lineHeight(size + 1) <= pixels) ++size;
    }
    font.setPixelSize(size);
    widget_->setFont(font);
    CaptionChanged();
}

void TControl::SetFontBold(bool bold)
{
    if (FontInTurn([=, this] { SetFontBold(bold); })) return;
    QFont font = widget_->font();
    font.setBold(bold);
    widget_->setFont(font);
    CaptionChanged();
}

void TControl::SetFontName(const QString& family)
{
    if (FontInTurn([=, this] { SetFontName(family); })) return;
    QFont font = widget_->font();
    font.setFamily(family);
    widget_->setFont(font);
    CaptionChanged();
}

TWinControl::TWinControl(TWinControl* parent, QString name, QWidget* widget, TComponent* owner)
    : TControl(parent, std::move(name), widget, owner)
{
}

TWinControl::~TWinControl()
{
    for (TControl* child : children_) child->parent_ = nullptr;
}

void TWinControl::SettleChildren() const
{
    for (TControl* child : children_) {
        child->Settle();
        if (const auto* holder = dynamic_cast<const TWinControl*>(child)) holder->SettleChildren();
    }
}

void TWinControl::RemoveChild(TControl* child)
{
    children_.erase(std::remove(children_.begin(), children_.end(), child), children_.end());
}

namespace {

// The widget that takes the focus for a control (a compound widget's inner
// field, a page control's tab row).
QWidget* FocusTaker(QWidget* widget)
{
    while (widget->focusProxy()) widget = widget->focusProxy();
    return widget;
}

// The controls that Tab visits, in their order: each control by its tab
// order, and right after a control that holds others (a page control, its
// pages) the controls it holds, in their own order.
void CollectTabStops(const TWinControl& parent, std::vector<QWidget*>& stops)
{
    std::vector<TControl*> ordered = parent.Children();
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const TControl* a, const TControl* b) { return a->TabOrder() < b->TabOrder(); });
    for (TControl* c : ordered) {
        QWidget* widget = c->WidgetAsIs();
        if (widget->focusPolicy() != Qt::NoFocus) stops.push_back(FocusTaker(widget));
        if (const auto* holder = dynamic_cast<const TWinControl*>(c)) CollectTabStops(*holder, stops);
    }
}

}  // namespace

void TWinControl::ApplyTabOrder()
{
    // The order is that of the widgets as they will be seen: in a window not
    // yet realized it waits for them.
    if (Form() && !Form()->Realized()) {
        Form()->tabOrderWaits_ = true;
        return;
    }
    std::vector<QWidget*> stops;
    CollectTabStops(*this, stops);
    for (size_t i = 1; i < stops.size(); ++i) QWidget::setTabOrder(stops[i - 1], stops[i]);
}

QWidget* TWinControl::FirstTabStop() const
{
    std::vector<QWidget*> stops;
    CollectTabStops(*this, stops);
    for (QWidget* w : stops)
        if (w->isEnabled() && w->isVisible()) return w;
    return nullptr;
}

// ---- TLabel ----

TLabel::TLabel(TWinControl* parent, QString name) : TControl(parent, std::move(name), new QLabel)
{
    label_ = static_cast<QLabel*>(WidgetAsIs());
    label_->setTextFormat(Qt::PlainText);
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    SetColor(clNone);
}

void TLabel::SetAutoSize(bool autoSize)
{
    if (InTurn([=, this] { SetAutoSize(autoSize); })) return;
    autoSize_ = autoSize;
    if (autoSize_)
        FitToText();
    else
        PlaceWidget();
}

void TLabel::SetAlignment(TAlignment alignment)
{
    if (InTurn([=, this] { SetAlignment(alignment); })) return;
    Qt::Alignment h = alignment == TAlignment::Center         ? Qt::AlignHCenter
                      : alignment == TAlignment::RightJustify ? Qt::AlignRight
                                                              : Qt::AlignLeft;
    label_->setAlignment(h | Qt::AlignTop);
    PlaceWidget();
}

void TLabel::SetWordWrap(bool wrap)
{
    if (InTurn([=, this] { SetWordWrap(wrap); })) return;
    label_->setWordWrap(wrap);
    PlaceWidget();
}

void TLabel::CaptionChanged()
{
    // A carriage return starts a new line, as it does on every platform the
    // game's texts were written for.
    QString shown = showsValue_ ? Excerpt(Caption()) : Caption();
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    label_->setText(LeftToRight(shown));
    if (autoSize_)
        FitToText();
    else
        PlaceWidget();
}

void TLabel::BoundsChanged() { PlaceWidget(); }

void TLabel::SetShowsValue(bool showsValue)
{
    if (InTurn([=, this] { SetShowsValue(showsValue); })) return;
    showsValue_ = showsValue;
    CaptionChanged();
}

void TLabel::SetShowWholeText(bool whole)
{
    if (InTurn([=, this] { SetShowWholeText(whole); })) return;
    wholeText_ = whole;
    PlaceWidget();
}

void TLabel::PlaceWidget()
{
    if (!WidgetAsIs()) return;
    std::int64_t left = Left(), width = Width(), height = Height();
    if (wholeText_ && !autoSize_ && Color() == clNone && !Caption().isEmpty()) {
        const int wrapWidth = std::min(Width(), QWIDGETSIZE_MAX);
        const QSize text = label_->wordWrap() ? QSize(wrapWidth, label_->heightForWidth(wrapWidth)) : label_->sizeHint();
        const std::int64_t extra = text.width() - width;
        if (extra > 0) {
            const Qt::Alignment h = label_->alignment() & Qt::AlignHorizontal_Mask;
            left -= h == Qt::AlignHCenter ? extra / 2 : h == Qt::AlignRight ? extra : 0;
            width += extra;
        }
        height = std::max<std::int64_t>(height, text.height());
    }
    label_->setGeometry(QtGeometry(left, Top(), width, height));
}

void TLabel::FitToText()
{
    const QSize size = label_->sizeHint();
    // A centred label keeps the middle of its box; the others its left edge.
    const bool centred = (label_->alignment() & Qt::AlignHorizontal_Mask) == Qt::AlignHCenter;
    const int left = centred ? Left() + (Width() - size.width()) / 2 : Left();
    SetBounds(left, Top(), size.width(), size.height());
}

void TLabel::FitFont(int lineHeight, int width)
{
    if (InTurn([=, this] { FitFont(lineHeight, width); })) return;
    constexpr int kSmallest = 8;
    const QStringList lines = Caption().split(u'\r');
    if (lineHeight <= 0) lineHeight = QFontMetrics(label_->font()).height();
    for (int height = std::max(lineHeight, kSmallest);; --height) {
        SetFontHeight(height);
        const QFontMetrics metrics(label_->font());
        bool fits = true;
        for (const QString& line : lines) fits = fits && metrics.horizontalAdvance(line) <= width;
        if (fits || height == kSmallest) return;
    }
}

void TLabel::FitWrappedFont(int largest, int smallest)
{
    if (InTurn([=, this] { FitWrappedFont(largest, smallest); })) return;
    for (int height = largest; height >= smallest; --height) {
        SetFontHeight(height);
        if (label_->heightForWidth(Width()) <= Height()) break;
    }
}

void TLabel::ColorChanged()
{
    PlaceWidget();
    if (Color() == clNone) {
        label_->setAutoFillBackground(false);
    } else {
        QPalette palette = label_->palette();
        palette.setColor(QPalette::Window, ToQColor(Color()));
        label_->setPalette(palette);
        label_->setAutoFillBackground(true);
    }
}

// ---- TPanel ----

TPanel::TPanel(TWinControl* parent, QString name) : TWinControl(parent, std::move(name), new QFrame)
{
    auto* frame = static_cast<QFrame*>(WidgetAsIs());
    frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
    frame->setLineWidth(1);
    frame->setAutoFillBackground(true);
}

void TPanel::ColorChanged()
{
    QPalette palette = WidgetAsIs()->palette();
    if (Color() != clDefault) palette.setColor(QPalette::Window, ToQColor(Color()));
    WidgetAsIs()->setPalette(palette);
}

// ---- TShape ----

namespace {

class ShapeWidget : public QWidget {
public:
    std::function<void(QPainter&)> paint;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        paint(painter);
    }
};

}  // namespace

void TBrush::SetColor(TColor color)
{
    color_ = color;
    if (changed_) changed_();
}

TShape::TShape(TWinControl* parent, QString name)
    : TControl(parent, std::move(name), new ShapeWidget), brush_([this] { WidgetAsIs()->update(); })
{
    auto* widget = static_cast<ShapeWidget*>(WidgetAsIs());
    widget->paint = [this](QPainter& painter) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(ToQColor(brush_.Color()));
        // The box where the control has it, even where Qt holds only part of it.
        QRectF box(0.5, 0.5, Width() - 1.0, Height() - 1.0);
        box.translate(double(Left()) - WidgetAsIs()->x(), double(Top()) - WidgetAsIs()->y());
        switch (shape_) {
        case TShapeType::Rectangle:
            painter.drawRect(box);
            break;
        case TShapeType::Ellipse:
            painter.drawEllipse(box);
            break;
        case TShapeType::Circle: {
            // A circle as wide as the shorter side, in the middle of the box.
            const double d = std::min(Width(), Height()) - 1.0;
            painter.drawEllipse(QRectF(box.left() - 0.5 + (Width() - d) / 2.0, box.top() - 0.5 + (Height() - d) / 2.0, d, d));
            break;
        }
        }
    };
}

void TShape::SetShape(TShapeType shape)
{
    shape_ = shape;
    WidgetAsIs()->update();
}

// ---- TButton ----

TButton::TButton(TWinControl* parent, QString name) : TControl(parent, std::move(name), new QPushButton)
{
    button_ = static_cast<QPushButton*>(WidgetAsIs());
    button_->setAutoDefault(false);
    QObject::connect(button_, &QPushButton::clicked, button_, [this] { Click(); });
}

TButton::~TButton()
{
    if (TForm* form = Form(); form && form->DefaultButton() == this) form->SetDefaultButton(nullptr);
}

void TButton::Click()
{
    if (!Enabled() || !OnClick) return;
    HandleEvent([this] { OnClick(this); });
}

void TButton::SetDefault(bool isDefault)
{
    button_->setDefault(isDefault);
    TForm* form = Form();
    if (!form) return;
    if (isDefault)
        form->SetDefaultButton(this);
    else if (form->DefaultButton() == this)
        form->SetDefaultButton(nullptr);
}

void TButton::CaptionChanged() { button_->setText(Caption()); }

TBitBtn::TBitBtn(TWinControl* parent, QString name) : TButton(parent, std::move(name)) {}

void TBitBtn::SetKind(TBitBtnKind kind)
{
    // Finding the stock glyph searches the icon theme: a window that is never
    // opened need not pay for it at start-up.
    const bool pending = kindPending_;
    kind_ = kind;
    kindPending_ = true;
    if (!pending) WhenFirstShown(button_, [this] {
        kindPending_ = false;
        ShowKind();
    });
}

void TBitBtn::ShowKind()
{
    switch (kind_) {
    case TBitBtnKind::OK:
        button_->setIcon(button_->style()->standardIcon(QStyle::SP_DialogOkButton));
        break;
    case TBitBtnKind::Cancel:
        button_->setIcon(button_->style()->standardIcon(QStyle::SP_DialogCancelButton));
        break;
    case TBitBtnKind::Custom:
        break;
    }
}

void TBitBtn::SetGlyph(const QString& resourcePath)
{
    if (Later([=, this] { SetGlyph(resourcePath); })) return;  // decoding the picture takes time
    const QPixmap glyph(resourcePath);
    button_->setIcon(QIcon(glyph));
    button_->setIconSize(glyph.size());
}

// ---- TImage ----

TImage::TImage(TWinControl* parent, QString name) : TControl(parent, std::move(name), new QLabel)
{
    label_ = static_cast<QLabel*>(WidgetAsIs());
    label_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::SetPicture(const QString& resourcePath)
{
    // Decoded when first on the screen, or asked about: a window that is
    // never opened need not decode its pictures at start-up.
    pendingPicture_ = resourcePath;
    WhenFirstShown(label_, [this] { LoadPendingPicture(); });
}

void TImage::SetPicture(const QPixmap& picture)
{
    pendingPicture_.clear();
    label_->setPixmap(picture);
}

void TImage::LoadPendingPicture() const
{
    if (pendingPicture_.isEmpty()) return;
    label_->setPixmap(QPixmap(std::exchange(pendingPicture_, QString())));
}

bool TImage::HasPicture() const
{
    LoadPendingPicture();
    return !label_->pixmap().isNull();
}
