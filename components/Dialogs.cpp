#include "components/Dialogs.h"

#include "components/SysUtils.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

TFileDialog::TFileDialog(TComponent* owner, QString name) : TComponent(owner, std::move(name)) {}

void TFileDialog::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

namespace {

// A box of the file dialog's own, plain text like every box of ours: a
// file name that looks like markup is shown as it is.
QMessageBox::StandardButton AskPlain(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                     QMessageBox::StandardButtons buttons, QMessageBox::StandardButton preset)
{
    QMessageBox box(icon, parent->windowTitle(), QString(), buttons, parent);
    SetBoxText(box, text);
    box.setDefaultButton(preset);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

// Qt's file dialog reads double quotes in a typed name as its list of
// files ("a" "b"), so a name with quotes chose some other file, or none.
// The game's dialogs choose one file: what is typed names it whole,
// relative to the folder shown, "~" standing for the home folder as in
// Qt's own dialog.
class OneFileDialog : public QFileDialog {
public:
    OneFileDialog(QWidget* parent, const QString& title, bool save, TFileDialog::TNameRule nameWritten)
        : QFileDialog(parent, title), save_(save), nameWritten_(std::move(nameWritten))
    {
        setOption(QFileDialog::DontUseNativeDialog);
        // The dialogs choose a file; they manage none. Qt's Delete, Rename
        // and New Folder bring boxes of its own, which show file names as
        // rich text (markup, pictures), one of them with no parent at all.
        setOption(QFileDialog::ReadOnly);
        setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        // Qt's button follows its own reading of the name; this one runs
        // after it, for a name that Qt reads as a list.
        if (QLineEdit* edit = NameEdit())
            QObject::connect(edit, &QLineEdit::textChanged, this, [this](const QString& text) {
                if (text.contains(u'"')) UpdateButton(text);
            });
    }

    void SetConfirmOverwrite(bool confirm) { confirmOverwrite_ = confirm; }
    // The file confirmed with the dialog's button.
    const QString& Chosen() const { return chosen_; }

    void accept() override
    {
        QLineEdit* edit = NameEdit();
        const QString typed = edit ? edit->text() : QString();
        if (typed.isEmpty()) {
            QFileDialog::accept();
            if (result() == QDialog::Accepted) chosen_ = selectedFiles().value(0);
            return;
        }
        const QString path = PathOf(typed);
        const QFileInfo info(path);
        if (info.isDir()) {
            setDirectory(path);
            edit->clear();
            return;
        }
        if (!save_ && !info.exists()) {
            AskPlain(this, QMessageBox::Warning,
                     QFileDialog::tr("%1\nFile not found.\nPlease verify the correct file name was given.").arg(Excerpt(typed)),
                     QMessageBox::Ok, QMessageBox::Ok);
            return;
        }
        // The question is about the file that the save will write.
        const QFileInfo written(nameWritten_(path));
        if (save_ && confirmOverwrite_ && written.exists() &&
            AskPlain(this, QMessageBox::Warning,
                     QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(Excerpt(written.fileName())),
                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
            return;
        chosen_ = path;
        QDialog::accept();
    }

private:
    QLineEdit* NameEdit() const { return findChild<QLineEdit*>(QStringLiteral("fileNameEdit")); }

    QString PathOf(const QString& typed) const
    {
        QString folder = directory().absolutePath();
        if (!folder.endsWith(u'/')) folder += u'/';
        QString path = typed;
        if ((path == u'~' || path.startsWith(QStringLiteral("~/"))) && !QFileInfo::exists(folder + typed))
            path = QDir::homePath() + path.mid(1);
        return QDir::isAbsolutePath(path) ? path : folder + path;
    }

    void UpdateButton(const QString& text)
    {
        auto* buttons = findChild<QDialogButtonBox*>();
        QPushButton* button = buttons ? buttons->button(save_ ? QDialogButtonBox::Save : QDialogButtonBox::Open) : nullptr;
        if (button) button->setEnabled(save_ || QFileInfo::exists(PathOf(text)));
    }

    bool save_;
    TFileDialog::TNameRule nameWritten_;  // the dialog's rule, or the name as chosen
    bool confirmOverwrite_ = true;
    QString chosen_;
};

// Qt says only whether the dialog was accepted; the Cancel button, Escape
// and the close box all reject it. The Cancel button alone is told apart
// here, by the button box it belongs to.
TModalResult RunFileDialog(QFileDialog& dialog)
{
    bool cancelButton = false;
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, [&cancelButton] { cancelButton = true; });
    if (dialog.exec() == QDialog::Accepted) return TModalResult::OK;
    return cancelButton ? TModalResult::Cancel : TModalResult::Closed;
}

}  // namespace

bool TFileDialog::Execute()
{
    using namespace Testing;
    const ModalKind kind = IsSaveDialog() ? ModalKind::SaveFile : ModalKind::OpenFile;
    TModalResult result;
    QString chosen;
    if (const auto& responder = CurrentModalResponder()) {
        const ModalAnswer answer = responder({kind, title_, {}, fileName_, 0});
        result = answer.result;
        chosen = answer.fileName;
    } else {
        OneFileDialog dialog(QApplication::activeWindow(), title_, IsSaveDialog(),
                             [this](const QString& chosen) { return NameWritten(chosen); });
        dialog.setObjectName(Name());
        // The question comes from the dialog's own plain-text box.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.SetConfirmOverwrite(options_ & ofOverwritePrompt);
        if (options_ & ofViewDetail) dialog.setViewMode(QFileDialog::Detail);
        dialog.setSizeGripEnabled(options_ & ofEnableSizing);
        // Qt takes the patterns from the parentheses at the end of each
        // entry; the list shows the description alone, as the filter has it.
        QStringList filters;
        const QStringList parts = filter_.split(u'|');
        for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + u')';
        dialog.setOption(QFileDialog::HideNameFilterDetails);
        dialog.setNameFilters(filters);
        if (width_ > 0) dialog.resize(width_, height_);
        if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
        result = RunFileDialog(dialog);
        if (result == TModalResult::OK) chosen = dialog.Chosen();
    }
    switch (result) {
    case TModalResult::OK:
        fileName_ = chosen;
        return IsSaveDialog() ? MayWrite(NameWritten(chosen)) : true;
    case TModalResult::Cancel:
        fileName_.clear();
        return false;
    case TModalResult::Closed:
        return false;
    }
    return false;
}

bool TFileDialog::MayWrite(const QString& fileName) const
{
    const QFileInfo file(fileName);
    const QFileInfo folder(file.absolutePath());
    if ((options_ & ofPathMustExist) && !folder.isDir()) {
        ShowMessage(QStringLiteral("The folder %1 does not exist.").arg(Quoted(folder.filePath())));
        return false;
    }
    if (options_ & ofNoReadOnlyReturn) {
        const bool writable = file.exists() ? file.isWritable() : folder.isWritable();
        if (!writable) {
            ShowMessage(Quoted(file.exists() ? fileName : folder.filePath()) + QStringLiteral(" cannot be written."));
            return false;
        }
    }
    return true;
}

TColorDialog::TColorDialog(TComponent* owner, QString name) : TComponent(owner, std::move(name)) {}

bool TColorDialog::Execute()
{
    using namespace Testing;
    if (const auto& responder = CurrentModalResponder()) {
        const ModalAnswer answer = responder({ModalKind::Color, title_, {}, {}, color_});
        if (answer.result != TModalResult::OK) return false;
        color_ = answer.color;
        return true;
    }
    // Over the window it was asked from, modal for the whole application.
    QColorDialog dialog(ToQColor(color_), QApplication::activeWindow());
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setWindowTitle(title_);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    color_ = FromQColor(dialog.selectedColor());
    return true;
}
