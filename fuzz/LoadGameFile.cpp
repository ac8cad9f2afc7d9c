// Loads arbitrary bytes as a game file into the running game's windows.
// Beyond no crash, no hang and no sanitizer report, it checks that a load
// that fails changes nothing, and that what the game then saves loads back
// without an error and saves the same again.

#include "support/GameWindows.h"

#include "components/Classes.h"
#include "components/SysUtils.h"
#include "settings/GameFile.h"

#include <QApplication>
#include <QDir>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

bool corruptShown = false;

void Check(bool condition, const char* what)
{
    if (condition) return;
    std::fprintf(stderr, "game file check failed: %s\n", what);
    std::abort();
}

}  // namespace

// Fontconfig keeps some of its pattern cache past exit: not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_load_game_file";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
    // Start-up tidies the program folder: give it an empty one.
    const QString folder = QDir::tempPath() + QStringLiteral("/tk-fuzz-%1/").arg(QCoreApplication::applicationPid());
    QDir().mkpath(folder);
    CreateGameWindows(folder);
    Testing::SetModalResponder([](const Testing::ModalRequest& request) {
        if (request.kind == Testing::ModalKind::Message && request.text == QLatin1String("Error: Corrupt  file."))
            corruptShown = true;
        return Testing::ModalAnswer{};
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    TStringList lines;
    lines.SetText(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    const QStringList before = GameFileLines().Lines();
    try {
        ApplyGameFile(lines);
    } catch (const Exception&) {
        // A bad value or a short file: nothing of it is applied.
        Check(GameFileLines().Lines() == before, "a load that fails changes nothing");
    }

    // Whatever the load left, a saved file reads back whole.
    const TStringList saved = GameFileLines();
    Check(saved.Count() == 23, "a saved game has 23 lines");
    TStringList reread;
    reread.SetText(saved.Text());
    Check(reread.Lines() == saved.Lines(), "the saved lines split back the same");
    corruptShown = false;
    try {
        ApplyGameFile(reread);
    } catch (const Exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        Check(false, "a saved game loads without an error");
    }
    Check(!corruptShown, "a saved game has its headers");
    Check(GameFileLines().Lines() == saved.Lines(), "loading a saved game and saving it again gives the same file");

    QCoreApplication::sendPostedEvents();
    return 0;
}
