#pragma once
// The application object: creates the windows, runs the event loop, and is
// the one place where an error escaping an event handler is caught.

#include "components/Controls.h"
#include "components/Forms.h"

#include <QString>

#include <functional>

class QMessageBox;

class TApplication : public TComponent {
public:
    TApplication();
    ~TApplication() override;

    // Sets up key routing and takes the program folder. From then on
    // SIGTERM, SIGINT and SIGHUP (a logout, a kill, Ctrl+C) close the main
    // window as the program's own Exit would: a handler waiting with events
    // sees Terminated() and ends its work, and then the event loop ends.
    void Initialize();

    // Makes a window of class T; the first one made is the main window. The
    // window's creation handler runs before CreateForm returns.
    template <class T>
    void CreateForm(T*& reference)
    {
        T* form = new T(this);
        reference = form;
        Adopt(form);
        form->DoCreate();
    }

    // Shows the main window and runs the event loop until Terminate.
    void Run();
    // The handler that calls it runs to its end, then the loop stops.
    void Terminate();
    bool Terminated() const { return terminated_; }
    // Handles every pending event without waiting, then returns.
    void ProcessMessages();

    TForm* MainForm() const { return mainForm_; }
    // The folder of the running program with a trailing "/", taken once,
    // from the program's own path.
    const QString& Location() const;
    // Whether Location() names that folder exactly. A folder whose name is
    // not valid text (a byte of another encoding, such as Latin-1's 0xE9)
    // has no exact name here: nothing may then act on files through it.
    bool LocationIsExact() const;
    // The program's file name without folder and extension.
    QString Title() const;

private:
    void Adopt(TForm* form);
    TForm* mainForm_ = nullptr;
    bool terminated_ = false;
    void TakeLocation() const;
    mutable QString location_;
    mutable bool locationExact_ = false;
};

extern TApplication* Application;

// Runs an event handler; an error escaping it goes to the application's
// error box (OK, Escape or its close box carry on; Cancel ends the program
// with exit code 0).
void HandleEvent(const std::function<void()>& handler);

// A modal box with an information sign and OK, titled with the program's name.
void ShowMessage(const QString& text);

// Gives a box its text as plain text, never markup, that wraps within the
// box and reads left to right. Every box of the program gets its text so.
void SetBoxText(QMessageBox& box, const QString& text);

// The text the application's error box shows for an error message.
QString ErrorBoxText(const QString& message);

// What a modal box or dialog was closed with.
enum class TModalResult { OK, Cancel, Closed };

namespace Testing {

// Lets a test answer modal boxes and dialogs instead of a person. With no
// responder installed, the real Qt boxes run.
enum class ModalKind { Message, Error, OpenFile, SaveFile, Color };

struct ModalRequest {
    ModalKind kind;
    QString title;
    QString text;      // the box's text
    QString fileName;  // the name a file dialog opens with
    TColor color = 0;  // the colour a colour dialog starts from
};

struct ModalAnswer {
    TModalResult result = TModalResult::OK;
    QString fileName;
    TColor color = 0;
};

using ModalResponder = std::function<ModalAnswer(const ModalRequest&)>;
void SetModalResponder(ModalResponder responder);
const ModalResponder& CurrentModalResponder();

// Makes Location() answer this folder (with its trailing "/"), as exact
// or not.
void SetProgramFolder(const QString& folder, bool exact = true);

}  // namespace Testing
