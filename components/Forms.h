#pragma once
// Windows. A form is shown non-modally; closing any form but the main one
// hides it and keeps its controls for the next showing.

#include "components/Controls.h"

#include <QIcon>

class QMainWindow;
class TButton;
class TMainMenu;

enum TBorderIcon : unsigned { biSystemMenu = 1, biMinimize = 2, biMaximize = 4 };
using TBorderIcons = unsigned;

class TForm : public TWinControl {
public:
    explicit TForm(TComponent* owner, QString name);
    ~TForm() override;

    QWidget* ClientWidget() const override { return client_; }

    int ClientWidth() const { return clientWidth_; }
    int ClientHeight() const { return clientHeight_; }
    void SetClientSize(int width, int height);
    // Where the window's frame (its title bar's top-left corner) stands on
    // the screen when it is next shown; after that, closing it keeps the
    // place the player moved it to. A place that would put any of the
    // window outside the screen's available area is moved inside it.
    void SetPosition(int left, int top);
    void SetBorderIcons(TBorderIcons icons);
    void SetIcon(const QString& resourcePath);
    void SetMenu(TMainMenu* menu);

    // A hidden window becomes visible and its show handler runs; a visible
    // one is left alone: not raised, not focused, no handler.
    void Show();
    // Hides the window; on the main window, ends the application.
    void Close();
    bool Showing() const;

    // The window, with every change made to its controls applied.
    QMainWindow* Window() const;

    // Whether the window has been made ready for the screen: shown once, or
    // asked for its widgets. Until then the changes that its making (layout
    // and creation handler) made to its labels and drop-down lists wait (see
    // Controls.h), and so do its icon and the tab order.
    bool Realized() const { return realized_; }
    // Whether the window is still being made: its creation handler has not
    // yet run. Changes made after that apply at once.
    bool Making() const { return making_; }
    // Applies everything that waits; from then on every change applies at once.
    void Realize();

    // The button that Return, pressed and released in this window, clicks
    // (a focused button of the window takes its place).
    TButton* DefaultButton() const { return defaultButton_; }
    void SetDefaultButton(TButton* button) { defaultButton_ = button; }

    TNotifyEvent OnCreate;
    TNotifyEvent OnShow;
    // Runs as a shown window closes (Close, or its close box), before it
    // hides.
    TNotifyEvent OnClose;

    // Runs the creation handler, once, as the window is created.
    void DoCreate();

protected:
    void CaptionChanged() override;
    void BoundsChanged() override;

private:
    void CloseRequested();
    QMainWindow* window_;
    QWidget* client_;
    TButton* defaultButton_ = nullptr;
    friend class TWinControl;  // a tab order waits for the window
    bool realized_ = false;
    bool making_ = true;
    bool tabOrderWaits_ = false;
    QString waitingIcon_;
    int clientWidth_ = 0;
    int clientHeight_ = 0;
    int screenLeft_ = 0;
    int screenTop_ = 0;
    bool positioned_ = false;
    friend class FormWindow;
};

namespace Testing {

// Whether windows made from now on keep their controls' changes waiting
// until they are realized (the default). Off, every change applies at once,
// which tests compare the waiting against.
void SetChangesWait(bool wait);

}  // namespace Testing
