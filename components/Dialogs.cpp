#include "components/Dialogs.h"

#include <QColorDialog>
#include <QFileDialog>

TFileDialog::TFileDialog(TComponent* owner, QString name) : TComponent(owner, std::move(name)) {}

void TFileDialog::SetSize(int width, int height)
{
    width_ = width;
    height_ = height;
}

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
        QFileDialog dialog(nullptr, title_);
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        dialog.setAcceptMode(IsSaveDialog() ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
        dialog.setFileMode(IsSaveDialog() ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
        if (!(options_ & ofOverwritePrompt)) dialog.setOption(QFileDialog::DontConfirmOverwrite);
        QStringList filters;
        const QStringList parts = filter_.split(u'|');
        for (int i = 0; i + 1 < parts.size(); i += 2) filters << parts[i] + QStringLiteral(" (") + parts[i + 1] + u')';
        dialog.setNameFilters(filters);
        if (width_ > 0) dialog.resize(width_, height_);
        if (!fileName_.isEmpty()) dialog.selectFile(fileName_);
        result = dialog.exec() == QDialog::Accepted ? TModalResult::OK : TModalResult::Cancel;
        if (result == TModalResult::OK && !dialog.selectedFiles().isEmpty()) chosen = dialog.selectedFiles().first();
    }
    switch (result) {
    case TModalResult::OK:
        fileName_ = chosen;
        return true;
    case TModalResult::Cancel:
        fileName_.clear();
        return false;
    case TModalResult::Closed:
        return false;
    }
    return false;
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
    QColorDialog dialog(ToQColor(color_));
    dialog.setWindowTitle(title_);
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted) return false;
    color_ = FromQColor(dialog.selectedColor());
    return true;
}
