#include "update/update.h"

#include "components/Application.h"
#include "components/Classes.h"
#include "components/EventWaits.h"
#include "components/SysUtils.h"
#include "game/OlderFiles.h"
#include "game/TarnelKwols.h"
#include "update/FetchScript.h"
#include "update/LocalFiles.h"
#include "update/SignatureCheck.h"
#include "update/UpdateDescription.h"
#include "update/UpdateSettings.h"

#include <QListWidget>

#include <cerrno>
#include <cstring>
#include <optional>

using namespace std::placeholders;

Tfrmupdate* frmupdate = nullptr;

namespace {

enum class Mark { Pending, Done, Failed };

// How long each command of a run may take; no run waits longer than a few
// minutes in all.
constexpr int kPingLimitMs = 20'000;
constexpr int kSmallFetchLimitMs = 60'000;  // the description, the signature
constexpr int kProgramFetchLimitMs = 180'000;
// How large the description and the signature may come; the program's
// bound is a setting.
constexpr qint64 kSmallFetchBytes = 64 * 1024;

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

// Every row back to pending and the status list empty, as a check begins.
void ResetRows(Tfrmupdate& f, bool withEvents)
{
    for (int row = 1; row <= 3; ++row) SetRow(f, row, Mark::Pending, withEvents);
    f.staitus->Clear();
}

void AddStatus(Tfrmupdate& f, const QString& line)
{
    f.staitus->Add(line);
    // The newest line stays in sight without the user scrolling.
    if (auto* list = qobject_cast<QListWidget*>(f.staitus->Widget())) list->scrollToBottom();
}

void PendingEvents() { Application->ProcessMessages(); }

// The program is ending (Exit, the main window's close box, a signal to
// end): the run stops where it is, and its final part tidies up.
struct RunStopped {};

void StopIfEnding()
{
    if (Application->Terminated()) throw RunStopped{};
}

void Wait(int milliseconds)
{
    WaitWithEvents(milliseconds);
    StopIfEnding();
}

// Removes a file of the program folder; a missing one leaves nothing to do.
void RemoveFile(const QString& path) { RunFileTool(QStringLiteral("rm"), {QStringLiteral("-f"), path}); }

FetchOutcome Fetch(const QString& fileName, const QString& localPath, int timeLimitMs, qint64 sizeLimit)
{
    FetchOutcome outcome = FetchFromUpdateServer(fileName, localPath, timeLimitMs, sizeLimit);
    if (outcome.end == FetchEnd::Stopped) throw RunStopped{};
    return outcome;
}

QString Capitalised(const QString& text) { return text.left(1).toUpper() + text.mid(1); }

QString DiskFullLine(const QString& what, const QString& folder)
{
    return QStringLiteral("The disk is full: %1 does not fit in the program folder %2.").arg(what, Quoted(folder));
}

// The client's word on why the server would not serve the file.
QString RefusalLine(const char* prefix, const FetchOutcome& fetch)
{
    return QLatin1String(prefix) + QStringLiteral("The FTP client said ") + Quoted(fetch.refusal);
}

// The line for a transfer that the client reported gone wrong, or empty.
// `what` names the file in a sentence ("the update").
QString TransferFaultLine(const char* prefix, const char* what, const FetchOutcome& fetch, const QString& folder)
{
    const QString file = QLatin1String(what);
    switch (fetch.fault) {
    case TransferFault::None: return {};
    case TransferFault::CutOff:
        return QLatin1String(prefix) + QStringLiteral("The server cut off the download of %1.").arg(file);
    case TransferFault::NotWritten:
        if (fetch.writeError == QString::fromLocal8Bit(std::strerror(ENOSPC)) ||
            fetch.writeError == QString::fromLocal8Bit(std::strerror(EDQUOT)))
            return QLatin1String(prefix) + DiskFullLine(file, folder);
        return QLatin1String(prefix) + QStringLiteral("%1 could not be written in the program folder %2: %3.")
                                           .arg(Capitalised(file), Quoted(folder), fetch.writeError);
    case TransferFault::Short:
        return QLatin1String(prefix) + QStringLiteral("Only %1 of the %2 bytes of %3 arrived.")
                                           .arg(fetch.received)
                                           .arg(fetch.announced)
                                           .arg(file);
    }
    return {};
}

// The names that the updater gives its own files in the program folder.
bool IsUpdatersOwnName(const QString& name)
{
    return name == QLatin1String(kFetchScriptName) || name == QLatin1String(kUpdateDescriptionName) ||
           name.startsWith(PrivateFolder::Prefix());
}

// A name that older versions used: the start-up tidy of every version
// moves a file of that name away, so an update under it would not stay.
bool IsOlderProgramName(const QString& name) { return OlderProgramNames().contains(name); }

bool running = false;  // a run waits with events: a second one never starts inside it

}  // namespace

Tfrmupdate::Tfrmupdate(TComponent* owner) : TForm(owner, QStringLiteral("frmupdate")) { ApplyLayout(*this); }

void Tfrmupdate::Button1Click(TObject*) { Close(); }

void Tfrmupdate::BitBtn1Click(TObject*)
{
    if (running) return;
    // Nothing is fetched into, or started from, a folder without an exact name.
    if (!Application->LocationIsExact()) {
        ResetRows(*this, false);
        AddStatus(*this, QStringLiteral("Error: The program folder's name is unusable."));
        SetRow(*this, 1, Mark::Failed);
        return;
    }
    running = true;
    const QString folder = Application->Location();
    TStringList description;
    // The run's downloads, made when the first fetch is due.
    std::optional<PrivateFolder> downloads;

    // However the run is left, "updates.txt" and the private downloads go.
    struct FinalPart {
        const QString& folder;
        std::optional<PrivateFolder>& downloads;
        ~FinalPart()
        {
            RemoveFile(folder + QLatin1String(kUpdateDescriptionName));
            downloads.reset();
            running = false;
        }
    } finalPart{folder, downloads};

    BitBtn1->SetEnabled(false);
    ResetRows(*this, true);
    // The row that an error would fail.
    int runningRow = 1;
    const auto fail = [this, &runningRow](const QString& line) {
        AddStatus(*this, line);
        SetRow(*this, runningRow, Mark::Failed);
    };

    // The steps up to the start of the new version; every expected failure
    // returns early, to the enabling of the button.
    const auto steps = [&] {
        const QString webHost = UpdateWebHost();
        if (webHost.isEmpty() || UpdateFtpHost().isEmpty()) {
            fail(QStringLiteral("Error: The updater is not set up. Set WebHost and FtpHost in ") + UpdateSettingsFile());
            PendingEvents();
            return;
        }
        // Nothing is fetched that could never be checked.
        switch (CheckPublicKey(UpdatePublicKey())) {
        case SignatureCheck::NoKey:
            fail(QStringLiteral("Error: No update key is set, so no update can be verified. Set PublicKey in ") +
                 UpdateSettingsFile());
            PendingEvents();
            return;
        case SignatureCheck::BadKey:
            fail(QStringLiteral("Error: The update key is not valid. Set PublicKey in ") + UpdateSettingsFile());
            PendingEvents();
            return;
        default: break;
        }
        AddStatus(*this, QStringLiteral("Testing connection to ") + webHost);
        PendingEvents();
        ChildOptions ping;
        ping.timeLimitMs = kPingLimitMs;
        const ChildResult test =
            RunWithEvents(QStringLiteral("ping"), {QStringLiteral("-c"), QStringLiteral("1"), QStringLiteral("--"), webHost},
                          ping);
        StopIfEnding();
        // Only 2 (unknown host, no network) fails; no reply (1) passes.
        if (test.end == ChildEnd::Exited && test.exitCode == 2) {
            fail(QStringLiteral("Error: Test failed. Unable to connect to ") + webHost);
            PendingEvents();
            return;
        }
        AddStatus(*this, QStringLiteral("Test ok"));
        PendingEvents();
        Wait(100);

        AddStatus(*this, QStringLiteral("Checking for updates..."));
        PendingEvents();
        // One left by a run that was killed is never taken for this one's.
        const QString descriptionPath = folder + QLatin1String(kUpdateDescriptionName);
        RemoveFile(descriptionPath);
        try {
            downloads.emplace(folder);
        } catch (const EFileError& e) {
            fail(QStringLiteral("Error checking: ") + e.Message());
            PendingEvents();
            return;
        }
        const QString fetchedDescription = downloads->Path() + QLatin1String(kUpdateDescriptionName);
        const FetchOutcome descriptionFetch =
            Fetch(QLatin1String(kUpdateDescriptionName), downloads->Name() + u'/' + QLatin1String(kUpdateDescriptionName),
                  kSmallFetchLimitMs,
                  kSmallFetchBytes);
        if (descriptionFetch.end == FetchEnd::TooLarge) {
            fail(QStringLiteral("Error checking: The updates file is larger than 64 KiB."));
            PendingEvents();
            return;
        }
        if (descriptionFetch.end == FetchEnd::Unfinished) {
            fail(QStringLiteral("Error checking: The updates file did not arrive whole."));
            PendingEvents();
            return;
        }
        if (const QString line = TransferFaultLine("Error checking: ", "the updates file", descriptionFetch, folder);
            !line.isEmpty()) {
            fail(line);
            PendingEvents();
            return;
        }
        // Moved in one step: a link standing under the name is replaced.
        if (FileExists(fetchedDescription)) MoveInOneStep(fetchedDescription, descriptionPath);
        if (!FileExists(descriptionPath)) {
            if (!descriptionFetch.refusal.isEmpty()) AddStatus(*this, RefusalLine("Error checking: ", descriptionFetch));
            fail(QStringLiteral("Error checking: Updates file does not exsist."));
            PendingEvents();
            return;
        }
        bool fileNameIsText = true;
        if (!ReadUpdateDescription(description, &fileNameIsText)) {
            fail(QStringLiteral("Error: Update file on websever corrupt."));
            return;
        }
        const std::int32_t version = StrToInt(description.Strings(1));
        if (version <= ProgramVersion) {
            AddStatus(*this, QStringLiteral("Version allready up to date."));
            PendingEvents();
            SetRow(*this, 1, Mark::Done);
            SetRow(*this, 2, Mark::Done);
            SetRow(*this, 3, Mark::Done);
            PendingEvents();
            ShowMessage(QStringLiteral("Version allready up to date."));
            return;
        }
        // Nothing is fetched, checked or started for a name that is not
        // plain, that the updater's own files or older versions take, or
        // that a signature cannot name whole; nor for one that is not UTF-8
        // (read with its bad bytes replaced, it would be a name the server
        // never has, and two such names could end as one).
        const QString fileName = description.Strings(2);
        if (!fileNameIsText) {
            fail(QStringLiteral("Error checking: The update's file name is not valid UTF-8."));
            PendingEvents();
            return;
        }
        if (!IsPlainFileName(fileName)) {
            fail(QStringLiteral("Error checking: The update's file name is not a plain file name."));
            PendingEvents();
            return;
        }
        if (IsUpdatersOwnName(fileName)) {
            fail(QStringLiteral("Error checking: The update's file name is one that the updater itself uses."));
            PendingEvents();
            return;
        }
        if (IsOlderProgramName(fileName)) {
            fail(QStringLiteral("Error checking: The update's file name is one that older versions used, which the "
                                "game moves away when it starts."));
            PendingEvents();
            return;
        }
        if (!TokenCanName(fileName)) {
            fail(QStringLiteral("Error checking: The update's file name holds a blank or a tab, which its signature "
                                "cannot name."));
            PendingEvents();
            return;
        }

        AddStatus(*this, Excerpt(description.Strings(3)));
        SetRow(*this, 1, Mark::Done, true);
        runningRow = 2;
        AddStatus(*this, QStringLiteral("Downloading update..."));
        AddStatus(*this, QStringLiteral("You can keep playing while this is downloading, just minamize it."));
        PendingEvents();
        // Both land in the private folder; the offered name is not touched
        // until the program has passed its check.
        const QString program = folder + fileName;
        const QString download = downloads->Path() + QStringLiteral("program");
        const QString signature = downloads->Path() + QStringLiteral("program.minisig");
        const qint64 maxSize = UpdateMaxSize();
        const FetchOutcome programFetch =
            Fetch(fileName, downloads->Name() + QStringLiteral("/program"), kProgramFetchLimitMs, maxSize);
        if (programFetch.end == FetchEnd::TooLarge) {
            fail(QStringLiteral("Error installing: The update is larger than MaxUpdateSize (%1 bytes).").arg(maxSize));
            return;
        }
        const FetchOutcome signatureFetch = Fetch(fileName + QStringLiteral(".minisig"),
                                                  downloads->Name() + QStringLiteral("/program.minisig"),
                                                  kSmallFetchLimitMs, kSmallFetchBytes);
        if (signatureFetch.end == FetchEnd::TooLarge) {
            fail(QStringLiteral("Error installing: The update's signature is larger than 64 KiB."));
            return;
        }
        if (programFetch.end == FetchEnd::Unfinished || signatureFetch.end == FetchEnd::Unfinished) {
            fail(QStringLiteral("Error installing: The download did not arrive whole."));
            return;
        }
        for (const auto& [fetch, what] : {std::pair{&programFetch, "the update"},
                                          std::pair{&signatureFetch, "the update's signature"}}) {
            if (const QString line = TransferFaultLine("Error installing: ", what, *fetch, folder); !line.isEmpty()) {
                fail(line);
                return;
            }
        }
        // A file of the offered name already here counts as downloaded; a
        // copy of it, within the same bound, is checked and installed like
        // a download. Events run between its pieces, so the game goes on.
        if (!FileExists(download) && FileExists(program)) {
            const CopyResult copy = CopyToNewFile(program, download, maxSize, [] {
                PendingEvents();
                StopIfEnding();
            });
            switch (copy.result) {
            case Copied::Yes: break;
            case Copied::NotARegularFile:
                fail(QStringLiteral(
                    "Error installing: Something other than a regular file stands under the update's name."));
                return;
            case Copied::TooLarge:
                fail(QStringLiteral("Error installing: The update is larger than MaxUpdateSize (%1 bytes).").arg(maxSize));
                return;
            case Copied::Failed:
                if (copy.error == ENOSPC || copy.error == EDQUOT)
                    fail(QStringLiteral("Error installing: ") + DiskFullLine(QStringLiteral("the update"), folder));
                else
                    fail(QStringLiteral("Error installing: The file under the update's name could not be copied: %1.")
                             .arg(QString::fromLocal8Bit(std::strerror(copy.error))));
                return;
            }
        }
        if (!FileExists(download)) {
            if (!programFetch.refusal.isEmpty()) AddStatus(*this, RefusalLine("Error installing: ", programFetch));
            fail(QStringLiteral("Error installing: File does not exsist."));
            return;
        }
        SetRow(*this, 2, Mark::Done, true);
        runningRow = 3;

        // A file that fails is never made executable nor started. Events
        // run while it is hashed, so the game goes on.
        const FileIdentity downloaded = IdentityOf(download);
        const SignatureCheck check = CheckSignature(download, signature, UpdatePublicKey(),
                                                    OfferedRelease{fileName, version}, [] {
                                                        PendingEvents();
                                                        StopIfEnding();
                                                    });
        if (check != SignatureCheck::Valid) {
            fail(SignatureCheckText(check));
            return;
        }

        AddStatus(*this, QStringLiteral("Installing"));
        PendingEvents();
        for (int i = 0; i < 15; ++i) {
            Wait(200);
            const int last = staitus->Count() - 1;
            staitus->SetStrings(last, staitus->Strings(last) + u'.');
            PendingEvents();
        }
        const QString notPlaced = QStringLiteral("Error installing: The update could not be put in place.");
        // Changed since its check (to its change time): never installed.
        if (IdentityOf(download) != downloaded) {
            fail(notPlaced);
            return;
        }
        const QString mode = QStringLiteral("%1").arg(InstalledProgramMode, 4, 8, QLatin1Char('0'));
        RunFileTool(QStringLiteral("chmod"), {mode, download});
        StopIfEnding();
        const FileIdentity executable = IdentityOf(download);
        if (!executable.SameContentAs(downloaded)) {
            fail(notPlaced);
            return;
        }
        switch (PlaceAndStart(download, executable, folder, program)) {
        case Installed::Started: break;
        case Installed::NotPlaced: fail(notPlaced); return;
        case Installed::NotStarted:
            fail(QStringLiteral("Error installing: The new version could not be started."));
            return;
        }
        AddStatus(*this, QStringLiteral("Complete!"));
        PendingEvents();
        SetRow(*this, 3, Mark::Done, true);
        WaitWithEvents(500);
        Form1->Close();
        Application->Terminate();
        Close();
    };
    try {
        steps();
    } catch (const RunStopped&) {
        // Nothing more to do: the program ends once the final part has run.
    } catch (const Exception& e) {
        // The error box shows it too, once the final part has run.
        fail(e.Message());
        BitBtn1->SetEnabled(true);
        throw;
    } catch (const std::exception& e) {
        fail(QString::fromLocal8Bit(e.what()));
        BitBtn1->SetEnabled(true);
        throw;
    }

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
    // Long lines (paths, the server's words) wrap: no sideways scrolling.
    f.staitus->SetWordWrap(true);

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
}
