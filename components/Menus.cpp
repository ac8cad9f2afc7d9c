#include "components/Menus.h"

#include "components/Application.h"
#include "components/Forms.h"

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>

namespace {

// The application's style, but a lone Alt press and release never gives
// the menu bar the keyboard: the window keeps its keys (the cursor keys
// would otherwise walk the menus, and Return run an item). The menus keep
// their mouse use.
class NoAltKeyMenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_MenuBar_AltKeyNavigation) return 0;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

}  // namespace

TMainMenu::TMainMenu(TForm* form, QString name) : TComponent(form, std::move(name))
{
    bar_ = new QMenuBar(form->WidgetAsIs());
    bar_->setNativeMenuBar(false);
    auto* style = new NoAltKeyMenuStyle;
    style->setParent(bar_);
    bar_->setStyle(style);
    form->SetMenu(this);
}

TMenuItem* TMainMenu::Add(QString name, const QString& caption)
{
    auto* action = new QAction(caption, bar_);
    auto* item = new TMenuItem(this, std::move(name), caption, action);
    bar_->addAction(action);
    return item;
}

TMenuItem::TMenuItem(TComponent* owner, QString name, const QString& caption, QAction* action)
    : TComponent(owner, std::move(name)), caption_(caption), action_(action)
{
    action_->setObjectName(Name());
    // Captions are shown as they are: no "&" access keys, no shortcuts.
    action_->setText(QString(caption).replace(u'&', QStringLiteral("&&")));
    QObject::connect(action_, &QAction::triggered, action_, [this] {
        // Qt flips a checkable action by itself; our state decides.
        MirrorCheck();
        Click();
    });
}

TMenuItem* TMenuItem::Add(QString name, const QString& caption)
{
    if (!submenu_) {
        // A child of the bar or menu it opens from, so it goes with its window.
        submenu_ = new QMenu(qobject_cast<QWidget*>(action_->parent()));
        submenu_->setObjectName(Name() + QStringLiteral("Menu"));
        action_->setMenu(submenu_);
    }
    auto* action = new QAction(caption, submenu_);
    auto* item = new TMenuItem(this, std::move(name), caption, action);
    submenu_->addAction(action);
    return item;
}

void TMenuItem::SetEnabled(bool enabled)
{
    enabled_ = enabled;
    action_->setEnabled(enabled);
}

void TMenuItem::SetChecked(bool checked)
{
    checked_ = checked;
    MirrorCheck();
}

void TMenuItem::SetAutoCheck(bool autoCheck)
{
    autoCheck_ = autoCheck;
    MirrorCheck();
}

void TMenuItem::MirrorCheck()
{
    action_->setCheckable(checked_ || autoCheck_);
    action_->setChecked(checked_);
}

void TMenuItem::SetBitmap(const QString& resourcePath) { action_->setIcon(QIcon(resourcePath)); }

void TMenuItem::Click()
{
    if (!enabled_) return;
    if (autoCheck_) SetChecked(!checked_);
    if (OnClick) HandleEvent([this] { OnClick(this); });
}
