#include "components/Forms.h"

#include "components/Application.h"
#include "components/Menus.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

bool& NewWindowsWait()
{
    static bool wait = true;
    return wait;
}

}  // namespace

void Testing::SetChangesWait(bool wait) { NewWindowsWait() = wait; }

namespace {

// The title bar and borders that the window manager put around a window;
// none before it was first framed, and none without a window manager.
QMargins FrameOf(const QWidget& window)
{
    const QRect frame = window.frameGeometry(), client = window.geometry();
    return {client.left() - frame.left(), client.top() - frame.top(), frame.right() - client.right(),
            frame.bottom() - client.bottom()};
}

// A window not yet framed gets the frame its window manager gave the
// others (the main window is framed before any other is shown).
QMargins ExpectedFrame(const QWidget& window)
{
    if (const QMargins own = FrameOf(window); !own.isNull()) return own;
    for (const QWidget* other : QApplication::topLevelWidgets())
        if (other != &window && other->isVisible())
            if (const QMargins theirs = FrameOf(*other); !theirs.isNull()) return theirs;
    return {};
}

// The frame's top-left corner moved as little as needed for the whole
// window to lie in the screen's available area (the top-left corner and
// so the title bar first, where the window is larger than the area).
QPoint InsideScreen(QPoint place, QSize frameSize)
{
    const QScreen* screen = QGuiApplication::screenAt(place);
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (!screen) return place;
    const QRect area = screen->availableGeometry();
    const int x = std::max(area.left(), std::min(place.x(), area.left() + area.width() - frameSize.width()));
    const int y = std::max(area.top(), std::min(place.y(), area.top() + area.height() - frameSize.height()));
    return {x, y};
}

}  // namespace

// A form's window. Where its frame's place was asked for before the window
// manager had framed it, the whole frame is kept inside the screen once its
// size is known.
class FormWindow : public QMainWindow {
public:
    explicit FormWindow(TForm* form) : form_(form) {}

    // The frame was asked to stand at place; checked again once framed.
    void FitFrameOnceFramed(QPoint place) { placeToFit_ = place; }

protected:
    bool event(QEvent* event) override
    {
        const bool handled = QMainWindow::event(event);
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::WindowActivate: FitFrame(); break;
        case QEvent::Hide: placeToFit_.reset(); break;
        default: break;
        }
        return handled;
    }

    void closeEvent(QCloseEvent* event) override
    {
        // The close box does what Close does; the window hides itself.
        event->ignore();
        form_->CloseRequested();
    }

private:
    // The frame's size is known once the window manager has told it; the
    // window may not stand at its place yet, so the place asked for is the
    // one kept inside.
    void FitFrame()
    {
        if (!placeToFit_) return;
        const QMargins frame = FrameOf(*this);
        if (frame.isNull()) return;
        const QPoint asked = *std::exchange(placeToFit_, std::nullopt);
        const QPoint inside = InsideScreen(asked, size().grownBy(frame));
        if (inside == asked) return;
        if (QWindow* shown = windowHandle()) shown->setFramePosition(inside);
    }

    TForm* form_;
    std::optional<QPoint> placeToFit_;
};

TForm::TForm(TComponent* owner, QString name)
    : TWinControl(nullptr, std::move(name), new FormWindow(this), owner), realized_(!NewWindowsWait())
{
    form_ = this;
    window_ = static_cast<QMainWindow*>(WidgetAsIs());
    client_ = new QWidget;
    client_->setObjectName(QStringLiteral("client"));
    window_->setCentralWidget(client_);
    window_->layout()->setSizeConstraint(QLayout::SetFixedSize);
    SetBorderIcons(biSystemMenu | biMinimize);
    window_->hide();
}

TForm::~TForm()
{
    // Controls owned elsewhere may outlive the window.
    for (TControl* control : Children()) control->ForgetForm();
}

QMainWindow* TForm::Window() const
{
    const_cast<TForm*>(this)->Realize();
    return window_;
}

void TForm::Realize()
{
    if (realized_) return;
    realized_ = true;
    Settle();
    SettleChildren();
    if (std::exchange(tabOrderWaits_, false)) ApplyTabOrder();
    if (!waitingIcon_.isEmpty()) window_->setWindowIcon(QIcon(std::exchange(waitingIcon_, QString())));
}

void TForm::SetClientSize(int width, int height)
{
    clientWidth_ = width;
    clientHeight_ = height;
    client_->setFixedSize(width, height);
}

void TForm::SetPosition(int left, int top)
{
    screenLeft_ = left;
    screenTop_ = top;
    positioned_ = true;
    window_->move(left, top);
}

void TForm::BoundsChanged()
{
    // A form's bounds are its screen place; its size is its client area.
}

void TForm::SetBorderIcons(TBorderIcons icons)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::CustomizeWindowHint;
    if (icons & biSystemMenu) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (icons & biMinimize) flags |= Qt::WindowMinimizeButtonHint;
    if (icons & biMaximize) flags |= Qt::WindowMaximizeButtonHint;
    window_->setWindowFlags(flags);
}

void TForm::SetIcon(const QString& resourcePath)
{
    // Decoding the picture takes start-up time; only the screen needs it.
    if (!realized_) {
        waitingIcon_ = resourcePath;
        return;
    }
    window_->setWindowIcon(QIcon(resourcePath));
}

void TForm::SetMenu(TMainMenu* menu) { window_->setMenuBar(menu->Bar()); }

void TForm::CaptionChanged() { window_->setWindowTitle(Caption()); }

bool TForm::Showing() const { return window_->isVisible(); }

void TForm::Show()
{
    if (window_->isVisible()) return;
    Realize();
    QPoint place;
    if (positioned_) {
        window_->layout()->activate();  // the window's size, before it is first shown
        place = InsideScreen({screenLeft_, screenTop_}, window_->size().grownBy(ExpectedFrame(*window_)));
        window_->move(place);
    }
    window_->show();
    // The place is that of the frame, title bar included, as a window
    // manager places a window at a requested position; Qt asks for that of
    // a shown window. (Without a window manager there is no frame: the
    // client area stands at the place.)
    if (positioned_) {
        if (QWindow* shown = window_->windowHandle()) shown->setFramePosition(place);
        // The first window shown had no frame to go by above: its frame's
        // size comes from the window manager after this.
        static_cast<FormWindow*>(window_)->FitFrameOnceFramed(place);
    }
    // The window opens with the first control of its tab order focused.
    if (QWidget* first = FirstTabStop()) first->setFocus(Qt::ActiveWindowFocusReason);
    if (OnShow) HandleEvent([this] { OnShow(this); });
}

void TForm::Close() { CloseRequested(); }

void TForm::CloseRequested()
{
    if (OnClose && window_->isVisible()) HandleEvent([this] { OnClose(this); });
    if (Application && Application->MainForm() == this) {
        Application->Terminate();
        window_->hide();
        return;
    }
    // Shown again, the window comes back where the player left it.
    if (window_->isVisible()) {
        screenLeft_ = window_->x();
        screenTop_ = window_->y();
        positioned_ = true;
    }
    window_->hide();
}

void TForm::DoCreate()
{
    ApplyTabOrder();
    if (OnCreate) HandleEvent([this] { OnCreate(this); });
    making_ = false;
}
