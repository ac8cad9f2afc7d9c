// The open and save dialogs as the real Qt file dialog shows them: what
// their file name holds after OK, the Cancel button, Escape and the close
// box, and the settings the main window gives them.

#include "support/GameWindows.h"
#include "support/RealDialogs.h"
#include "support/TestFiles.h"
#include "support/WatchedFifo.h"

#include "components/Dialogs.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "settings/uOps.h"

#include "support/Printers.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <ostream>

namespace {

class FileDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        QFile file(dir.filePath(QStringLiteral("game.TKX")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        dialog.SetTitle(QStringLiteral("Open Tarnel Kwols Game"));
        dialog.SetFilter(QStringLiteral("Tarnel Kwols Game (*.TKX)|*.TKX"));
        dialog.SetOptions(ofPathMustExist | ofFileMustExist | ofCreatePrompt | ofEnableSizing | ofViewDetail);
        dialog.SetSize(441, 468);
    }

    QTemporaryDir dir;
    TOpenDialog dialog{nullptr, QStringLiteral("OpenDialog1")};
};

}  // namespace

TEST_F(FileDialog, OkGivesTheChosenFile)
{
    WhenShown<QFileDialog>([&](QFileDialog* d) { TypeNameAndConfirm(d, dir.filePath(QStringLiteral("game.TKX"))); });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), dir.filePath(QStringLiteral("game.TKX")));
}

TEST_F(FileDialog, CancelButtonEmptiesTheName)
{
    dialog.SetFileName(dir.filePath(QStringLiteral("game.TKX")));
    WhenShown<QFileDialog>(PressCancelButton);
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), QString());
}

TEST_F(FileDialog, EscapeAndTheCloseBoxKeepTheName)
{
    const QString earlier = dir.filePath(QStringLiteral("game.TKX"));
    dialog.SetFileName(earlier);
    WhenShown<QFileDialog>([](QFileDialog* d) { QTest::keyClick(d->focusWidget() ? d->focusWidget() : d, Qt::Key_Escape); });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), earlier);

    WhenShown<QFileDialog>([](QFileDialog* d) { d->close(); });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(dialog.FileName(), earlier);

    TOpenDialog fresh(nullptr, QStringLiteral("fresh"));
    WhenShown<QFileDialog>([](QFileDialog* d) { d->close(); });
    EXPECT_FALSE(fresh.Execute());
    EXPECT_EQ(fresh.FileName(), QString());
}

TEST_F(FileDialog, OpensShowingTheNameItHoldsWithItsSettings)
{
    dialog.SetFileName(dir.filePath(QStringLiteral("game.TKX")));
    QString shownName, shownFolder, title, filter;
    QSize size;
    bool detail = false, sizeGrip = false;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        shownName = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
        shownFolder = d->directory().absolutePath();
        title = d->windowTitle();
        filter = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
        size = d->size();
        detail = d->viewMode() == QFileDialog::Detail;
        sizeGrip = d->isSizeGripEnabled();
        PressCancelButton(d);
    });
    dialog.Execute();
    EXPECT_EQ(shownName, QStringLiteral("game.TKX"));
    EXPECT_EQ(shownFolder, QDir(dir.path()).absolutePath());
    EXPECT_EQ(title, QStringLiteral("Open Tarnel Kwols Game"));
    EXPECT_EQ(filter, QStringLiteral("Tarnel Kwols Game (*.TKX)"));
    EXPECT_EQ(size, QSize(441, 468));
    EXPECT_TRUE(detail);
    EXPECT_TRUE(sizeGrip);
}

// The save dialog asks before the name as chosen would replace a file; a
// refusal keeps it open.
TEST_F(FileDialog, SaveAsksBeforeReplacingTheChosenFileOnly)
{
    TSaveDialog save(nullptr, QStringLiteral("SaveDialog1"));
    save.SetOptions(ofOverwritePrompt | ofPathMustExist | ofNoReadOnlyReturn | ofEnableSizing | ofViewDetail);
    const QString existing = dir.filePath(QStringLiteral("game.TKX"));

    QString question;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        WhenShown<QMessageBox>(
            [&, d](QMessageBox* box) {
                question = box->text();
                box->button(QMessageBox::No)->click();
                // Still open: this time the user takes another name.
                WhenShown<QFileDialog>([&](QFileDialog* again) { TypeNameAndConfirm(again, dir.filePath(QStringLiteral("game"))); });
            },
            d);
        TypeNameAndConfirm(d, existing);
    });
    EXPECT_TRUE(save.Execute());
    EXPECT_TRUE(question.contains(QStringLiteral("game.TKX"))) << question.toStdString();
    EXPECT_EQ(save.FileName(), dir.filePath(QStringLiteral("game"))) << "no file \"game\" exists: nothing was asked";

    WhenShown<QFileDialog>([&](QFileDialog* d) {
        WhenShown<QMessageBox>([](QMessageBox* box) { box->button(QMessageBox::Yes)->click(); }, d);
        TypeNameAndConfirm(d, existing);
    });
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName(), existing);
}

// A program that writes another name than the chosen one (here with an
// extension added) is asked about that file; No keeps the dialog open and
// nothing is chosen.
TEST_F(FileDialog, SaveAsksAboutTheNameWritten)
{
    TSaveDialog save(nullptr, QStringLiteral("SaveDialog1"));
    save.SetOptions(ofOverwritePrompt | ofPathMustExist | ofNoReadOnlyReturn);
    save.SetNameWritten([](const QString& chosen) { return chosen + QStringLiteral(".TKX"); });
    QString question;
    bool stillOpen = false;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        WhenShown<QMessageBox>(
            [&, d](QMessageBox* box) {
                question = box->text();
                box->button(QMessageBox::No)->click();
                WhenShown<QFileDialog>([&](QFileDialog* again) {
                    stillOpen = true;
                    PressCancelButton(again);
                });
            },
            d);
        TypeNameAndConfirm(d, dir.filePath(QStringLiteral("game")));
    });
    EXPECT_FALSE(save.Execute());
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(question, QStringLiteral("game.TKX already exists.\nDo you want to replace it?"));

}

TEST(GameDialogs, MainWindowGivesTheirTitlesFiltersAndSize)
{
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    struct Case {
        TFileDialog* dialog;
        const char* title;
        QFileDialog::AcceptMode mode;
    };
    for (const Case& c : {Case{Form1->OpenDialog1, "Open Tarnel Kwols Game", QFileDialog::AcceptOpen},
                          Case{Form1->SaveDialog1, "Save Game As", QFileDialog::AcceptSave}}) {
        QString title, filter;
        QSize size;
        QFileDialog::AcceptMode mode = QFileDialog::AcceptOpen;
        WhenShown<QFileDialog>([&](QFileDialog* d) {
            title = d->windowTitle();
            filter = d->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"))->currentText();
            size = d->size();
            mode = d->acceptMode();
            d->close();
        });
        c.dialog->Execute();
        EXPECT_EQ(title, QLatin1String(c.title));
        EXPECT_EQ(filter, QStringLiteral("Tarnel Kwols Game (*.TKX)"));
        EXPECT_EQ(size, QSize(441, 468));
        EXPECT_EQ(mode, c.mode);
        EXPECT_EQ(c.dialog->FileName(), QString()) << "no file name at first";
    }
}

// A dialog shown over the main window is a window of its own: what is typed
// into it never reaches the main window's key handler (the paddle keys).
TEST(GameDialogs, KeysTypedIntoTheDialogStayThere)
{
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    Form1->Show();
    Form1->Widget()->activateWindow();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), Form1->Widget()) << "the dialog opens over the main window";
    int mainWindowKeys = 0;
    Form1->OnKeyDown = [&](TObject*, std::uint16_t&, TShiftState) { ++mainWindowKeys; };
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        d->activateWindow();
        edit->setFocus();
        QApplication::processEvents();
        QTest::keyClicks(edit, QStringLiteral("aqAQ"));
        QTest::keyClick(edit, Qt::Key_Down);
        PressCancelButton(d);
    });
    Form1->SaveDialog1->Execute();
    EXPECT_EQ(mainWindowKeys, 0);
}

// ---- names typed with double quotes ----

namespace {

const QByteArray kKept = "kept\n";

struct TypedCase {
    const char* typed;     // into the save dialog, which shows the test's folder
    const char* existing;  // a file there before, or none
    bool asked;            // whether the overwrite question comes
    const char* written;
};

void PrintTo(const TypedCase& c, std::ostream* os) { *os << c.typed; }

class TypedSaveName : public ::testing::TestWithParam<TypedCase> {};

}  // namespace

// Qt's dialog reads "..." as a list of files: `my "best" game` silently
// replaced best.TKX. A typed name, quotes and all, names one file; the
// save-name rule applies to it and the question comes when it exists.
TEST_P(TypedSaveName, NamesOneFileInTheFolderShown)
{
    const TypedCase& c = GetParam();
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    QStringList expected{QString::fromUtf8(c.written)};
    if (c.existing) {
        WriteAll(dir.filePath(QString::fromUtf8(c.existing)), kKept);
        expected << QString::fromUtf8(c.existing);
    }
    expected.removeDuplicates();
    expected.sort();
    Form1->SaveDialog1->SetFileName(dir.filePath(QStringLiteral("start")));  // opens in the test's folder

    QString question;
    Qt::TextFormat format = Qt::AutoText;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        if (c.asked)
            WhenShown<QMessageBox>(
                [&](QMessageBox* box) {
                    question = box->text();
                    format = box->textFormat();
                    box->button(QMessageBox::Yes)->click();
                },
                d);
        TypeNameAndConfirm(d, QString::fromUtf8(c.typed));
    });
    Form1->MenuItem14->Click();

    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), expected);
    EXPECT_TRUE(ReadAll(dir.filePath(QString::fromUtf8(c.written))).startsWith("[General]\nGameTime=0\n"));
    if (c.existing && qstrcmp(c.existing, c.written) != 0) {
        EXPECT_EQ(ReadAll(dir.filePath(QString::fromUtf8(c.existing))), kKept) << "a file the user did not name";
    }
    EXPECT_FALSE(QFile::exists(QDir::current().filePath(QStringLiteral("hi.TKX"))));
    if (c.asked) {
        EXPECT_EQ(question, QString::fromUtf8(c.existing) + QStringLiteral(" already exists.\nDo you want to replace it?"));
        EXPECT_EQ(format, Qt::PlainText);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Names, TypedSaveName,
    ::testing::Values(TypedCase{"my \"best\" game", "best.TKX", false, "my \"best\" game.TKX"},
                      TypedCase{"say \"hi\" now", nullptr, false, "say \"hi\" now.TKX"},
                      TypedCase{"\"a\" \"b\"", "a.TKX", false, "\"a\" \"b\".TKX"},
                      TypedCase{"say \"hi\".TKX", "say \"hi\".TKX", true, "say \"hi\".TKX"},
                      TypedCase{"<b>bold <img src=x>.TKX", "<b>bold <img src=x>.TKX", true, "<b>bold <img src=x>.TKX"},
                      // Typing "game" replaced game.TKX without a word: the
                      // question is about the file that the save writes.
                      TypedCase{"game", "game.TKX", true, "game.TKX"},
                      TypedCase{"game.tkx", "game.TKX", true, "game.TKX"},
                      TypedCase{"game.TKX", "game.TKX", true, "game.TKX"}));

// The open dialog takes a typed name with quotes as the one file it names:
// its Open button is not held back, and that file is loaded.
TEST(TypedOpenName, QuotedNameOpensThatFile)
{
    QTemporaryDir dir;
    CreateGameWindows(dir.path() + u'/');
    for (const char* name : {"say \"hi\".TKX", "\"a\" \"b\"", "x\"y"}) {
        const QString file = dir.filePath(QString::fromUtf8(name));
        QByteArray game = "[General]\nGameTime=0\nBallColour=clAqua\nObstacles=x\n[Player1]\nPlayerOneScore=0\n"
                          "PlayerOneName=";
        game += name;
        game += "\nPlayerOneAuto=FALSE\nPlayerOnePosition=2\nPlayerOneColour=clLime\nPlayerOneDown=65\n"
                "PlayerOneUp=81\nPlayerOneSize=5\n[Player2]\nPlayerTwoScore=0\nPlayerTwoName=Bob\n"
                "PlayerTwoAuto=FALSE\nPlayerTwoPosition=2\nPlayerTwoColour=clRed\nPlayerTwoDown=40\n"
                "PlayerTwoUp=38\nPlayerTwoSize=5\nLevel=1\n";
        WriteAll(file, game);
        Form1->OpenDialog1->SetFileName(dir.filePath(QStringLiteral("start")));  // opens in the test's folder
        bool buttonEnabled = false;
        WhenShown<QFileDialog>([&](QFileDialog* d) {
            auto* edit = d->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            edit->setText(QString::fromUtf8(name));
            buttonEnabled = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open)->isEnabled();
            TypeNameAndConfirm(d, QString::fromUtf8(name));
        });
        Form1->MenuItem15->Click();
        EXPECT_TRUE(buttonEnabled) << name;
        EXPECT_EQ(Form1->OpenDialog1->FileName(), file);
        EXPECT_EQ(frmops->P1Name->Text(), QString::fromUtf8(name));
    }
}

// ---- the dialogs' own messages ----

namespace {

struct MessageCase {
    const char* what;
    bool save;
    QString typed;  // into the dialog, which shows the test's folder
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.what; }

class DialogMessage : public ::testing::TestWithParam<MessageCase> {};

}  // namespace

// A pasted long name or one with many line breaks made the "File not found"
// box run off its right edge and the "does not exist" box taller than the
// screen, its OK out of sight. They quote the name cut, as other boxes do.
TEST_P(DialogMessage, QuotesTheNameCutAndFitsTheScreen)
{
    const MessageCase& c = GetParam();
    QTemporaryDir dir;
    TApplication app;
    TOpenDialog open(nullptr, QStringLiteral("OpenDialog1"));
    TSaveDialog save(nullptr, QStringLiteral("SaveDialog1"));
    open.SetOptions(ofPathMustExist | ofFileMustExist | ofCreatePrompt | ofEnableSizing | ofViewDetail);
    save.SetOptions(ofOverwritePrompt | ofPathMustExist | ofNoReadOnlyReturn | ofEnableSizing | ofViewDetail);
    TFileDialog& dialog = c.save ? static_cast<TFileDialog&>(save) : open;
    dialog.SetFileName(dir.filePath(QStringLiteral("start")));

    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    bool fits = false;
    const auto read = [&](QMessageBox* box) {
        QApplication::processEvents();
        fits = FitsTheScreen(box);
        shown = ShownText(box);
        format = box->textFormat();
        box->button(QMessageBox::Ok)->click();
    };
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        if (!c.save)
            WhenShown<QMessageBox>(
                [&, d](QMessageBox* box) {
                    read(box);
                    PressCancelButton(d);
                },
                d);
        TypeNameAndConfirm(d, c.typed);
    });
    if (c.save) WhenShown<QMessageBox>(read);
    EXPECT_FALSE(dialog.Execute());

    const QString path = dir.filePath(c.typed);
    const QString expected = c.save ? QStringLiteral("The folder ") + Quoted(QFileInfo(path).absolutePath()) +
                                          QStringLiteral(" does not exist.")
                                    : Excerpt(c.typed) + QStringLiteral("\nFile not found.\nPlease verify the correct file name was given.");
    EXPECT_EQ(shown, LeftToRight(expected));
    EXPECT_FALSE(shown.isRightToLeft());
    EXPECT_LT(shown.size(), 400);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_TRUE(fits) << "the box and its buttons in sight";
}

INSTANTIATE_TEST_SUITE_P(
    Names, DialogMessage,
    ::testing::Values(MessageCase{"open, a long name", false, QString(5000, u'x')},
                      MessageCase{"open, many line breaks", false, QString(60, u'\n') + QStringLiteral("x.TKX")},
                      MessageCase{"open, right-to-left with an override", false, QStringLiteral("\u05d0\u202eXKT.x")},
                      MessageCase{"save, a long folder", true, QString(4995, u'd') + QStringLiteral("/game")},
                      MessageCase{"save, a folder of line breaks", true, QStringLiteral("a") + QString(60, u'\n') + QStringLiteral("/game")},
                      MessageCase{"save, a markup folder", true, QStringLiteral("<img src=x width=20000 height=20000>/game")}));

// ---- deleting, renaming, new folders ----

namespace {

class FileActions : public ::testing::TestWithParam<bool> {};

// The list's row of a file, once the dialog's model has read the folder.
QModelIndex RowOf(QFileDialog* d, const QString& path)
{
    auto* model = d->findChild<QFileSystemModel*>();
    QModelIndex index;
    for (int i = 0; i < 300 && !(index = model->index(path)).isValid(); ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
    return index;
}

}  // namespace

// Qt's Delete question showed the file's name in rich text: a file named
// <img src=...>.TKX drew a picture read from the current folder, and a
// huge <img> made a box far larger than the screen. The game's dialogs
// choose a file and manage none: no Delete, Rename or New Folder, by the
// menu or the keys, so none of Qt's boxes for them comes up.
TEST_P(FileActions, MarkupNamedFileCannotBeDeletedOrRenamed)
{
    const bool saving = GetParam();
    QTemporaryDir dir;
    TApplication app;
    // Rich text reads a picture from the current folder.
    const QString earlierFolder = QDir::currentPath();
    QDir::setCurrent(dir.path());
    WatchedFifo picture(dir.filePath(QStringLiteral("red.png")));
    const QString markup = dir.filePath(QStringLiteral("<img src=red.png width=300 height=300>.TKX"));
    WriteAll(markup, "kept\n");
    WriteAll(dir.filePath(QStringLiteral("<img width=20000 height=20000>x.TKX")), "kept\n");
    TOpenDialog open(nullptr, QStringLiteral("OpenDialog1"));
    TSaveDialog save(nullptr, QStringLiteral("SaveDialog1"));
    TFileDialog& dialog = saving ? static_cast<TFileDialog&>(save) : open;
    dialog.SetOptions(ofViewDetail);
    dialog.SetFileName(dir.filePath(QStringLiteral("start")));

    QStringList offered;
    bool newFolderButton = true, anyBox = false;
    WhenShown<QFileDialog>([&](QFileDialog* d) {
        auto* view = d->findChild<QAbstractItemView*>(QStringLiteral("treeView"));
        const QModelIndex row = RowOf(d, markup);
        ASSERT_TRUE(row.isValid());
        d->activateWindow();
        view->setCurrentIndex(row);
        view->setFocus();
        QApplication::processEvents();
        // A box that comes is noted and answered No, so the test goes on.
        auto* boxes = new QTimer(d);
        QObject::connect(boxes, &QTimer::timeout, [&anyBox] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                anyBox = true;
                if (QAbstractButton* no = box->button(QMessageBox::No))
                    no->click();
                else
                    box->close();
            }
        });
        boxes->start(10);
        QTest::keyClick(view, Qt::Key_Delete);
        QTest::keyClick(view, Qt::Key_F2);
        QTest::qWait(100);

        // Right-click on the file: what its menu offers, enabled.
        auto* poll = new QTimer(d);
        QObject::connect(poll, &QTimer::timeout, [&, poll] {
            if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
                poll->stop();
                for (QAction* a : menu->actions())
                    if (a->isEnabled() && !a->isSeparator()) offered << a->text().remove(u'&');
                menu->close();
            }
        });
        poll->start(10);
        Q_EMIT view->customContextMenuRequested(view->visualRect(row).center());
        auto* button = d->findChild<QToolButton*>(QStringLiteral("newFolderButton"));
        newFolderButton = button && button->isVisible() && button->isEnabled();
        PressCancelButton(d);
    });
    dialog.Execute();
    EXPECT_FALSE(anyBox);
    EXPECT_EQ(ReadAll(markup), "kept\n");
    EXPECT_FALSE(offered.contains(QStringLiteral("Delete"))) << offered.join(u',').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("Rename"))) << offered.join(u',').toStdString();
    EXPECT_FALSE(offered.contains(QStringLiteral("New Folder"))) << offered.join(u',').toStdString();
    EXPECT_FALSE(newFolderButton);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size(), 3);
    EXPECT_FALSE(picture.Opened());
    QDir::setCurrent(earlierFolder);
}

INSTANTIATE_TEST_SUITE_P(Dialogs, FileActions, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Save" : "Open"; });
