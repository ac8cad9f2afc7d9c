#pragma once
// The main menu. An item's check mark and enabled flag are ours: a click
// runs the handler only while the item is enabled, and only an item with an
// automatic check mark flips its mark (before its handler runs).

#include "components/Controls.h"

#include <QIcon>

class QAction;
class QMenu;
class QMenuBar;
class TForm;
class TMenuItem;

class TMainMenu : public TComponent {
public:
    TMainMenu(TForm* form, QString name);
    TMenuItem* Add(QString name, const QString& caption);
    QMenuBar* Bar() const { return bar_; }

private:
    QMenuBar* bar_;
};

class TMenuItem : public TComponent {
public:
    TMenuItem(TComponent* owner, QString name, const QString& caption, QAction* action);
    TMenuItem* Add(QString name, const QString& caption);

    const QString& Caption() const { return caption_; }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Checked() const { return checked_; }
    void SetChecked(bool checked);
    bool AutoCheck() const { return autoCheck_; }
    void SetAutoCheck(bool autoCheck);
    void SetBitmap(const QString& resourcePath);

    // What a click on the item does.
    void Click();
    QAction* Action() const { return action_; }

    TNotifyEvent OnClick;

private:
    void MirrorCheck();
    QString caption_;
    QAction* action_;
    QMenu* submenu_ = nullptr;
    bool enabled_ = true;
    bool checked_ = false;
    bool autoCheck_ = false;
};
