#pragma once
// The common dialogs: open and save a file, choose a colour. Each runs
// modally and keeps what the user chose for the next time.

#include "components/Application.h"
#include "components/Graphics.h"

#include <functional>

enum TOpenOption : unsigned {
    ofOverwritePrompt = 1,
    ofPathMustExist = 2,
    ofFileMustExist = 4,
    ofCreatePrompt = 8,
    ofNoReadOnlyReturn = 16,
    ofEnableSizing = 32,
    ofViewDetail = 64,
};
using TOpenOptions = unsigned;

class TFileDialog : public TComponent {
public:
    TFileDialog(TComponent* owner, QString name);

    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    // "Description|pattern" pairs, as "Tarnel Kwols Game (*.TKX)|*.TKX".
    const QString& Filter() const { return filter_; }
    void SetFilter(const QString& filter) { filter_ = filter; }
    TOpenOptions Options() const { return options_; }
    void SetOptions(TOpenOptions options) { options_ = options; }
    void SetSize(int width, int height);
    int Width() const { return width_; }
    int Height() const { return height_; }

    // The chosen file after OK; empty after the Cancel button; unchanged
    // after Escape or the close box. The dialog opens showing it.
    const QString& FileName() const { return fileName_; }
    void SetFileName(const QString& fileName) { fileName_ = fileName; }

    // For a program that saves under another name than the one chosen (an
    // extension added, say): that name, which the overwrite question and
    // the write checks are about. Unset, the chosen name itself.
    using TNameRule = std::function<QString(const QString& chosen)>;
    void SetNameWritten(TNameRule rule) { nameWritten_ = std::move(rule); }
    QString NameWritten(const QString& chosen) const { return nameWritten_ ? nameWritten_(chosen) : chosen; }

    // Shows the dialog modally; true when the user confirmed a file that
    // passed the options' checks. A save dialog refuses a name in a folder
    // that does not exist (ofPathMustExist) or one that cannot be written
    // (ofNoReadOnlyReturn) with a message; the name is kept all the same.
    bool Execute();

protected:
    virtual bool IsSaveDialog() const = 0;

private:
    bool MayWrite(const QString& fileName) const;
    QString title_;
    QString filter_;
    QString fileName_;
    TNameRule nameWritten_;
    TOpenOptions options_ = 0;
    int width_ = 0;
    int height_ = 0;
};

class TOpenDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;

protected:
    bool IsSaveDialog() const override { return false; }
};

class TSaveDialog : public TFileDialog {
public:
    using TFileDialog::TFileDialog;

protected:
    bool IsSaveDialog() const override { return true; }
};

class TColorDialog : public TComponent {
public:
    TColorDialog(TComponent* owner, QString name);
    const QString& Title() const { return title_; }
    void SetTitle(const QString& title) { title_ = title; }
    TColor Color() const { return color_; }
    void SetColor(TColor color) { color_ = color; }
    // Starts from Color; OK leaves the chosen colour, Cancel the old one.
    bool Execute();

private:
    QString title_;
    TColor color_ = clBlack;
};
