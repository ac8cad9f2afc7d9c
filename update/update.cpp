#include "update/update.h"

#include "components/Application.h"
#include "components/Classes.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "update/FetchScript.h"
#include "update/SignatureCheck.h"
#include "update/UpdateDescription.h"
#include "update/UpdateSettings.h"

#include <QListWidget>

using namespace std::placeholders;

Tfrmupdate* frmupdate = nullptr;

namespace {

enum class Mark { Pending, Done, Failed };

// Shows the row's mark for the state and hides the other two, one change
// after the other; with events, pending events run after each change.
void SetRow(Tfrmupdate& f, int row, Mark mark, bool withEvents = false)
{
    TImage* const marks[3][3] = {
        {f.no1, f.yes1, f.err1},
        {f.no2, f.yes2, f.err2},
        {f.no3, f.yes3, f.err3},
    };
    for (int i = 0; i < 3; ++i) {
        marks[row - 1][i]->SetVisible(i == int(mark));
        if (withEvents) Application->ProcessMessages();
    }
}

void AddStatus(Tfrmupdate& f, const QString& line)
{
    f.staitus->Add(line);
    // The newest line stays in sight without the user scrolling.
    if (auto* list = qobject_cast<QListWidget*>(f.staitus->Widget())) list->scrollToBottom();
}

void PendingEvents() { Application->ProcessMessages(); }

// Removes a file of the program folder; a missing one leaves nothing to do.
void RemoveFile(const QString& path) { RunProgram(QStringLiteral("rm"), {QStringLiteral("-f"), path}); }

}  // namespace

Tfrmupdate::Tfrmupdate(TComponent* owner) : TForm(owner, QStringLiteral("frmupdate")) { ApplyLayout(*this); }

void Tfrmupdate::Button1Click(TObject*) { Close(); }

void Tfrmupdate::BitBtn1Click(TObject*)
{
    // Nothing is fetched into, or started from, a folder without an exact name.
    if (!Application->LocationIsExact()) {
        staitus->Clear();
        AddStatus(*this, QStringLiteral("Error: The program folder's name is unusable."));
        return;
    }
    const QString folder = Application->Location();
    TStringList description;
    QString signaturePath;  // set once a signature may have been fetched

    // However the run is left, "updates.txt" (and a fetched signature) go.
    struct FinalPart {
        const QString& folder;
        const QString& signaturePath;
        ~FinalPart()
        {
            RemoveFile(folder + QStringLiteral("updates.txt"));
            if (!signaturePath.isEmpty()) RemoveFile(signaturePath);
        }
    } finalPart{folder, signaturePath};

    BitBtn1->SetEnabled(false);
    SetRow(*this, 1, Mark::Pending, true);
    SetRow(*this, 2, Mark::Pending, true);
    SetRow(*this, 3, Mark::Pending, true);
    staitus->Clear();

    // The steps up to the start of the new version; every expected failure
    // returns early, to the enabling of the button. An error skips that too
    // and leaves the button disabled (the final part still runs).
    [&] {
        const QString webHost = UpdateWebHost();
        AddStatus(*this, QStringLiteral("Testing connection to ") + webHost);
        PendingEvents();
        // Only 2 (unknown host, no network) fails; no reply (1) passes.
        if (RunProgram(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("--"), webHost}) ==
            2) {
            AddStatus(*this, QStringLiteral("Error: Test failed. Unable to connect to ") + webHost);
            SetRow(*this, 1, Mark::Failed);
            PendingEvents();
            return;
        }
        AddStatus(*this, QStringLiteral("Test ok"));
        PendingEvents();
        Sleep(100);

        AddStatus(*this, QStringLiteral("Checking for updates..."));
        PendingEvents();
        FetchFromUpdateServer(QStringLiteral("updates.txt"));
        if (!FileExists(folder + QStringLiteral("updates.txt"))) {
            AddStatus(*this, QStringLiteral("Error checking: Updates file does not exsist."));
            SetRow(*this, 1, Mark::Failed);
            PendingEvents();
            return;
        }
        if (!ReadUpdateDescription(description)) {
            AddStatus(*this, QStringLiteral("Error: Update file on websever corrupt."));
            SetRow(*this, 1, Mark::Failed);
            return;
        }
        if (StrToInt(description.Strings(1)) <= ProgramVersion) {
            AddStatus(*this, QStringLiteral("Version allready up to date."));
            PendingEvents();
            SetRow(*this, 1, Mark::Done);
            SetRow(*this, 2, Mark::Done);
            SetRow(*this, 3, Mark::Done);
            PendingEvents();
            ShowMessage(QStringLiteral("Version allready up to date."));
            return;
        }
        const QString fileName = description.Strings(2);
        if (!IsPlainFileName(fileName)) {
            // Nothing is fetched, checked or started for such a name.
            AddStatus(*this, QStringLiteral("Error checking: The update's file name is not a plain file name."));
            SetRow(*this, 1, Mark::Failed);
            PendingEvents();
            return;
        }

        AddStatus(*this, description.Strings(3));
        SetRow(*this, 1, Mark::Done, true);
        AddStatus(*this, QStringLiteral("Downloading update..."));
        AddStatus(*this, QStringLiteral("You can keep playing while this is downloading, just minamize it."));
        PendingEvents();
        const QString program = folder + fileName;
        signaturePath = program + QStringLiteral(".minisig");
        FetchFromUpdateServer(fileName);
        FetchFromUpdateServer(fileName + QStringLiteral(".minisig"));
        SetRow(*this, 2, Mark::Done, true);

        if (!FileExists(program)) {
            AddStatus(*this, QStringLiteral("Error installing: File does not exsist."));
            SetRow(*this, 3, Mark::Failed);
            return;
        }
        // A file that fails is never made executable nor started.
        const SignatureCheck check = CheckSignature(program, signaturePath, UpdatePublicKey());
        if (check != SignatureCheck::Valid) {
            AddStatus(*this, SignatureCheckText(check));
            SetRow(*this, 3, Mark::Failed);
            return;
        }

        AddStatus(*this, QStringLiteral("Installing"));
        PendingEvents();
        for (int i = 0; i < 15; ++i) {
            Sleep(200);
            const int last = staitus->Count() - 1;
            staitus->SetStrings(last, staitus->Strings(last) + u'.');
            PendingEvents();
        }
        AddStatus(*this, QStringLiteral("Complete!"));
        PendingEvents();
        SetRow(*this, 3, Mark::Done, true);
        Sleep(500);
        RunProgram(QStringLiteral("chmod"), {QStringLiteral("0770"), program});
        StartDetached(program);
        Form1->Close();
        Application->Terminate();
        Close();
    }();

    BitBtn1->SetEnabled(true);
}

void ApplyLayout(Tfrmupdate& f)
{
    f.SetCaption(QStringLiteral("Updating Tarnel Kwols"));
    f.SetClientSize(355, 311);
    f.SetPosition(462, 0);
    f.SetBorderIcons(biSystemMenu | biMinimize);

    // Labels take the size of their text, but for the fixed-size title.
    const auto label = [&f](const char* name, int left, int top, int width, int height, const char* caption,
                            int fontHeight, bool fixedSize = false) {
        auto* l = new TLabel(&f, QString::fromLatin1(name));
        l->SetAutoSize(!fixedSize);
        l->SetBounds(left, top, width, height);
        l->SetFontHeight(fontHeight);
        l->SetCaption(QString::fromLatin1(caption));
        return l;
    };
    f.Label2 = label("Label2", 0, 8, 356, 31, "Updating Tarnel Kwols", 30, true);
    f.Label2->SetAlignment(TAlignment::Center);
    f.Label1 = label("Label1", 32, 56, 170, 17, "Cheak for updates", 20);
    f.Label3 = label("Label3", 32, 88, 160, 17, "Download updates", 20);
    f.Label4 = label("Label4", 32, 120, 150, 17, "Install updates", 20);

    const auto picture = [&f](const char* name, int left, int top, int width, int height, const char* file,
                              bool visible) {
        auto* i = new TImage(&f, QString::fromLatin1(name));
        i->SetBounds(left, top, width, height);
        i->SetPicture(QStringLiteral(":/pictures/") + QString::fromLatin1(file));
        i->SetVisible(visible);
        return i;
    };
    f.no1 = picture("no1", 8, 56, 17, 17, "no.xpm", true);
    f.no2 = picture("no2", 8, 88, 17, 17, "no.xpm", true);
    f.no3 = picture("no3", 8, 120, 17, 17, "no.xpm", true);
    f.yes1 = picture("yes1", 6, 54, 18, 19, "yes.xpm", false);
    f.yes2 = picture("yes2", 6, 86, 18, 19, "yes.xpm", false);
    f.yes3 = picture("yes3", 6, 118, 18, 19, "yes.xpm", false);
    f.err1 = picture("err1", 6, 56, 19, 17, "err.xpm", false);
    f.err2 = picture("err2", 6, 88, 19, 17, "err.xpm", false);
    f.err3 = picture("err3", 6, 120, 19, 17, "err.xpm", false);

    f.Label6 = label("Label6", 9, 152, 70, 14, "Status:", 17);
    f.Label6->SetFontBold(true);

    f.staitus = new TListBox(&f, QStringLiteral("staitus"));
    f.staitus->SetBounds(9, 176, 335, 88);
    f.staitus->SetTabOrder(1);

    f.BitBtn1 = new TBitBtn(&f, QStringLiteral("BitBtn1"));
    f.BitBtn1->SetBounds(24, 272, 152, 33);
    f.BitBtn1->SetCaption(QStringLiteral("Check for updates"));
    f.BitBtn1->SetGlyph(QStringLiteral(":/pictures/checkupdates.xpm"));
    f.BitBtn1->SetTabOrder(2);
    f.BitBtn1->OnClick = std::bind(&Tfrmupdate::BitBtn1Click, &f, _1);

    f.Button1 = new TButton(&f, QStringLiteral("Button1"));
    f.Button1->SetBounds(192, 272, 136, 33);
    f.Button1->SetCaption(QStringLiteral("Close"));
    f.Button1->SetTabOrder(0);
    f.Button1->OnClick = std::bind(&Tfrmupdate::Button1Click, &f, _1);

    f.ApplyTabOrder();
}
