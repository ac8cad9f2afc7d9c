#include "components/Application.h"

#include "components/Keys.h"
#include "components/SysUtils.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>
#include <cerrno>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

TApplication* Application = nullptr;

namespace {

// Return pressed and released in one window clicks its focused button, or
// else the window's default button. The main window's keys belong to the
// players: there only a default button would take Return. A press that a
// key handler took (its window closed) counts for no window, so its release
// clicks nothing where the focus then is.
class DefaultButtonKeys {
public:
    // Says whether the event is used up.
    bool Handle(const QKeyEvent& event, QWidget* window, TControl* receiver, bool pressTaken)
    {
        if (VirtualKeyOf(event) != vk::Return || event.isAutoRepeat()) return false;
        if (event.type() == QEvent::KeyPress) {
            pressedIn_ = pressTaken ? nullptr : window;
            return false;
        }
        const bool pressedHere = pressedIn_ == window;
        pressedIn_ = nullptr;
        auto* form = pressedHere ? dynamic_cast<TForm*>(TControl::FromWidget(window)) : nullptr;
        if (!form || form->Window() != window) return false;
        auto* button = dynamic_cast<TButton*>(receiver);
        if (button && (button->Form() != form || (Application && Application->MainForm() == form)))
            button = nullptr;
        if (!button) button = form->DefaultButton();
        if (!button) return false;
        button->Click();
        return true;
    }

private:
    QPointer<QWidget> pressedIn_;
};

// Sends each key press to the key-down handler of the control holding the
// focus, or of the window when no control holds it: never both.
class KeyRouter : public QObject {
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if (!press && event->type() != QEvent::KeyRelease) return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget) return false;
        // A key event travels up from its first receiver; act there only.
        // That is the focus widget of the window the key went to, or the
        // window itself. (The application's focus widget can be stale: a
        // closed menu keeps it when no control of the window had the focus.)
        QWidget* window = widget->window();
        QWidget* first = window->focusWidget() ? window->focusWidget() : window;
        if (widget != first) return false;
        TControl* control = TControl::FromWidget(widget);
        // Only the controls of the form the key went to: a toolkit dialog or
        // drop-down over a form is none of its controls.
        if (control && (!control->Form() || control->Form()->Window() != window)) control = nullptr;
        auto* keyEvent = static_cast<QKeyEvent*>(event);
        // A window that a key before this one closed takes no more keys.
        if (control && !window->isVisible()) return true;
        bool taken = false;
        static const TKeyEvent none;
        const TKeyEvent& handler = control && press ? control->OnKeyDown : none;
        // A key without a code reaches no handler: as 0 it would match
        // every control key that was never given one.
        std::uint16_t key = VirtualKeyOf(*keyEvent);
        if (handler && key != 0) {
            const TShiftState shift = ShiftStateOf(keyEvent->modifiers());
            HandleEvent([&] { handler(control, key, shift); });
            // A key whose handler closed its window goes no further.
            taken = !window->isVisible();
        }
        return defaultButtons_.Handle(*keyEvent, window, control, taken) || taken;
    }

private:
    DefaultButtonKeys defaultButtons_;
};

int errorBoxDepth = 0;

// A signal to end comes in on any thread at any moment: its handler only
// writes a byte into this pipe, and the event loop reads it.
int endSignalPipe[2] = {-1, -1};

void OnEndSignal(int)
{
    const int saved = errno;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(endSignalPipe[1], &byte, 1);
    errno = saved;
}

// Once per process (tests make many applications in one).
void EndOnSignals()
{
    if (endSignalPipe[0] >= 0 || ::pipe2(endSignalPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
    auto* notifier = new QSocketNotifier(endSignalPipe[0], QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, [] {
        char bytes[64];
        while (::read(endSignalPipe[0], bytes, sizeof bytes) > 0) {
        }
        if (!Application) return;
        if (TForm* main = Application->MainForm()) main->Close();
        Application->Terminate();
    });
    struct sigaction action {};
    action.sa_handler = OnEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP}) ::sigaction(signal, &action, nullptr);
}

struct ProgramFolderOfTests {
    QString folder;
    bool exact = true;
};

ProgramFolderOfTests& ProgramFolderForTests()
{
    static ProgramFolderOfTests folder;
    return folder;
}

[[noreturn]] void EndProgramNow()
{
    std::fflush(nullptr);
    std::_Exit(0);
}

Testing::ModalResponder& Responder()
{
    static Testing::ModalResponder responder;
    return responder;
}

void RunMessageBox(QMessageBox& box, const QString& title, const QString& text)
{
    box.setWindowTitle(title);
    SetBoxText(box, text);
    box.exec();
}

void ShowErrorBox(const QString& message)
{
    if (errorBoxDepth > 0) EndProgramNow();  // an error inside the error box ends the program
    ++errorBoxDepth;
    const QString text = ErrorBoxText(message);
    TModalResult result;
    if (const auto& responder = Responder()) {
        result = responder({Testing::ModalKind::Error, Application ? Application->Title() : QString(), text, {}, 0})
                     .result;
    } else {
        QMessageBox box(QMessageBox::Critical, QString(), QString(), QMessageBox::Ok | QMessageBox::Cancel);
        // Escape and the close box carry on, as OK does: only a deliberate
        // Cancel may end the program.
        box.setEscapeButton(box.button(QMessageBox::Ok));
        RunMessageBox(box, Application ? Application->Title() : QString(), text);
        result = box.clickedButton() == box.button(QMessageBox::Cancel) ? TModalResult::Cancel : TModalResult::OK;
    }
    --errorBoxDepth;
    if (result == TModalResult::Cancel) EndProgramNow();
}

}  // namespace

// Text that looks like markup is shown as it is: the format is set before
// the text, so no markup is ever parsed (nor an image in it loaded).
void SetBoxText(QMessageBox& box, const QString& text)
{
    box.setTextFormat(Qt::PlainText);
    box.setText(LeftToRight(WrappableText(text)));
}

QString ErrorBoxText(const QString& message)
{
    QString text = message;
    if (!text.endsWith(u'.')) text += u'.';
    return text + QStringLiteral("\n\nPress Ok to ignore.\nPress Cancel to stop the program.");
}

void HandleEvent(const std::function<void()>& handler)
{
    try {
        handler();
    } catch (const Exception& e) {
        ShowErrorBox(e.Message());
    } catch (const std::exception& e) {
        ShowErrorBox(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        ShowErrorBox(QStringLiteral("Unknown error"));
    }
}

namespace {

// One message box, made for the first message and kept for the next ones,
// so that a box closed from the keyboard leaves nothing behind. Freed with
// the application object.
QMessageBox* sharedMessageBox = nullptr;
bool sharedMessageBoxShowing = false;

}  // namespace

void ShowMessage(const QString& text)
{
    const QString title = Application ? Application->Title() : QString();
    if (const auto& responder = Responder()) {
        responder({Testing::ModalKind::Message, title, text, {}, 0});
        return;
    }
    // A message while the shared box is up gets a box of its own.
    if (sharedMessageBoxShowing || !Application) {
        QMessageBox box(QMessageBox::Information, title, QString(), QMessageBox::Ok);
        RunMessageBox(box, title, text);
        return;
    }
    if (!sharedMessageBox) sharedMessageBox = new QMessageBox(QMessageBox::Information, title, QString(), QMessageBox::Ok);
    sharedMessageBoxShowing = true;
    struct Done {
        ~Done() { sharedMessageBoxShowing = false; }
    } done;
    RunMessageBox(*sharedMessageBox, title, text);
}

TApplication::TApplication() : TComponent(nullptr, QStringLiteral("Application")) { Application = this; }

TApplication::~TApplication()
{
    if (Application == this) Application = nullptr;
    if (!sharedMessageBoxShowing) {
        delete sharedMessageBox;
        sharedMessageBox = nullptr;
    }
}

void TApplication::Initialize()
{
    // Over a file-size limit the system would kill the program, the running
    // game with it (SIGXFSZ): a write there fails with EFBIG instead and is
    // reported like any failed write. Programs we start get the signal back.
    std::signal(SIGXFSZ, SIG_IGN);
    QApplication::setQuitOnLastWindowClosed(false);
    static KeyRouter router;
    qApp->installEventFilter(&router);
    EndOnSignals();
    Location();
}

void TApplication::Adopt(TForm* form)
{
    if (!mainForm_) mainForm_ = form;
}

void TApplication::Run()
{
    if (terminated_ || !mainForm_) return;
    mainForm_->Show();
    if (!terminated_) QApplication::exec();
}

void TApplication::Terminate()
{
    terminated_ = true;
    QCoreApplication::exit(0);
}

void TApplication::ProcessMessages() { QCoreApplication::processEvents(QEventLoop::AllEvents); }

const QString& TApplication::Location() const
{
    if (!ProgramFolderForTests().folder.isEmpty()) return ProgramFolderForTests().folder;
    if (location_.isEmpty()) TakeLocation();
    return location_;
}

bool TApplication::LocationIsExact() const
{
    if (!ProgramFolderForTests().folder.isEmpty()) return ProgramFolderForTests().exact;
    if (location_.isEmpty()) TakeLocation();
    return locationExact_;
}

// The system names the running program by its bytes; the folder is exact
// when its text gives those bytes back. Without that name nothing is
// exact (Qt's own guess named "/" for a folder it could not decode).
void TApplication::TakeLocation() const
{
    QByteArray path(4096, '\0');
    const ssize_t n = ::readlink("/proc/self/exe", path.data(), size_t(path.size()));
    path.resize(n > 0 && n < path.size() ? n : 0);
    const QByteArray folder = path.left(path.lastIndexOf('/') + 1);
    location_ = QFile::decodeName(folder);
    locationExact_ = !folder.isEmpty() && QFile::encodeName(location_) == folder;
    if (location_.isEmpty()) location_ = QStringLiteral("/");
}

QString TApplication::Title() const { return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName(); }

namespace Testing {

void SetModalResponder(ModalResponder responder) { Responder() = std::move(responder); }
const ModalResponder& CurrentModalResponder() { return Responder(); }
void SetProgramFolder(const QString& folder, bool exact) { ProgramFolderForTests() = {folder, exact}; }

}  // namespace Testing
