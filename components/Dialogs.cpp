#include "components/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>

TFileDialog::TFileDialog(TComponent* owner, QString name) : TComponent(owner, std::move(name)) {}

void TFileDialog::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

namespace {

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
        QFileDialog dialog(QApplication::activeWindow(), title_);
        dialog.setObjectName(Name());
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(IsSaveDialog() ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!(options_ & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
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
        if (result == TModalResult::OK && !dialog.selectedFiles().isEmpty()) chosen = dialog.selectedFiles().first();
    }
    switch (result) {
    case TModalResult::OK:
        fileName_ = chosen;
        return IsSaveDialog() ? MayWrite(chosen) : true;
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
        ShowMessage(QStringLiteral("The folder \"%1\" does not exist.").arg(folder.filePath()));
        return false;
    }
    if (options_ & ofNoReadOnlyReturn) {
        const bool writable = file.exists() ? file.isWritable() : folder.isWritable();
        if (!writable) {
            ShowMessage(QStringLiteral("\"%1\" cannot be written.").arg(file.exists() ? fileName : folder.filePath()));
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
