// A long match of computer against computer, step after step without the
// timer: the goals each side scores at equal skill, and what the ball did
// on the way (its largest speeds, steps it stood outside the field).
//
//   match [--goals N] [--skill S] [--level 1|2|3] [--skip N] [--real-boxes]
//         [--rss-at 50,600] [--close-by-key] [--longest-rally STEPS]
//         [--player-2-by-hand]
//
// Two computer players can return a slow, steep ball for ever (its path
// repeats and both paddles keep covering it). After --longest-rally steps
// (default 50000) the rally is given up and served again from the middle,
// and counted.
// The game's own fixed random sequence drives it; --skip N draws N numbers
// first, for another match from another part of the sequence. The goal box
// is answered at once; with --real-boxes it is the real message box, shown
// and closed with its OK button (run under X, e.g. xvfb-run), the main
// window is shown and pending events are handled after every step, as the
// program's event loop does; --rss-at prints the resident memory after
// those numbers of goals. --close-by-key closes each box as a player does,
// with Return pressed in the X server (xdotool) after the box took the
// focus (run a window manager, e.g. openbox). --player-2-by-hand leaves paddle 2 standing, for
// short rallies and many goals.

#include "components/Application.h"
#include "components/SysUtils.h"
#include "game/TarnelKwols.h"
#include "game/Windows.h"
#include "settings/uOps.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <unistd.h>
#include <vector>

namespace {

long ResidentKilobytes()
{
    long pages = 0, resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
        std::fclose(f);
    }
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

bool closeByKey = false;

// Clicks OK on the message box as soon as it is up, or presses Return.
void AnswerNextBoxWithOk()
{
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            AnswerNextBoxWithOk();
            return;
        }
        if (!closeByKey) {
            box->button(QMessageBox::Ok)->click();
            return;
        }
        const QByteArray command = "xdotool windowfocus --sync " + QByteArray::number(box->winId()) + " key Return";
        QTimer::singleShot(30, [command] {
            if (std::system(command.constData()) != 0) std::fprintf(stderr, "xdotool failed\n");
        });
    });
}

std::vector<int> ParseList(const char* text)
{
    std::vector<int> values;
    for (const QString& part : QString::fromLatin1(text).split(u',', Qt::SkipEmptyParts)) values.push_back(part.toInt());
    return values;
}

}  // namespace

int main(int argc, char* argv[])
{
    long goals = 5000;
    int skill = 2, level = 3, skip = 0;
    long longestAllowed = 50000;
    bool realBoxes = false, player2ByHand = false;
    std::vector<int> rssAt;
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "--goals" && i + 1 < argc) goals = std::max(1L, atol(argv[++i]));
        else if (arg == "--skill" && i + 1 < argc) skill = atoi(argv[++i]);
        else if (arg == "--level" && i + 1 < argc) level = std::clamp(atoi(argv[++i]), 1, 3);
        else if (arg == "--skip" && i + 1 < argc) skip = std::max(0, atoi(argv[++i]));
        else if (arg == "--real-boxes") realBoxes = true;
        else if (arg == "--close-by-key") realBoxes = closeByKey = true;
        else if (arg == "--player-2-by-hand") player2ByHand = true;
        else if (arg == "--rss-at" && i + 1 < argc) rssAt = ParseList(argv[++i]);
        else if (arg == "--longest-rally" && i + 1 < argc) longestAllowed = std::max(1L, atol(argv[++i]));
        else {
            std::fprintf(stderr,
                         "usage: %s [--goals N] [--skill S] [--level 1|2|3] [--skip N] [--real-boxes] "
                         "[--rss-at 50,600] [--close-by-key] [--longest-rally STEPS] [--player-2-by-hand]\n",
                         argv[0]);
            return 2;
        }
    }

    qputenv("QT_NO_GLIB", "1");  // the event loop the program runs
    if (!realBoxes && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication qtApplication(argc, argv);
    TApplication application;
    if (!realBoxes) Testing::SetModalResponder([](const Testing::ModalRequest&) { return Testing::ModalAnswer{}; });
    Application->Initialize();
    CreateGameWindows(*Application);
    for (int i = 0; i < skip; ++i) Random(2);
    frmops->P1Auto->SetChecked(true);
    frmops->P2Auto->SetChecked(!player2ByHand);
    frmops->P1IQ->SetPosition(skill);
    frmops->P2IQ->SetPosition(skill);
    TMenuItem* levels[] = {Form1->MenuItem11, Form1->MenuItem9, Form1->MenuItem10};
    levels[level - 1]->Click();
    if (realBoxes) Form1->Show();

    const int fieldHeight = Form1->PnlPlayingArea->Height();
    const int lowestTop = fieldHeight - Form1->Ball->Height();
    long ticks = 0, outside = 0, longestRally = 0, rally = 0;
    int fastestX = 0, fastestY = 0;
    long scored = 0;
    size_t nextRss = 0;
    if (realBoxes) AnswerNextBoxWithOk();
    Form1->BtnStartClick(nullptr);
    long givenUp = 0, givenUpLeft = 0;
    while (scored < goals) {
        Form1->Timer1Timer(Form1->Timer1);
        if (realBoxes) QCoreApplication::processEvents();
        ++ticks;
        ++rally;
        fastestX = std::max(fastestX, std::abs(int(BallSpeedX)));
        fastestY = std::max(fastestY, std::abs(int(BallSpeedY)));
        const int top = Form1->Ball->Top();
        if (top < 0 || top > lowestTop) ++outside;
        if (Form1->Timer1->Enabled() && rally < longestAllowed) continue;
        if (Form1->Timer1->Enabled()) {  // given up: the ball back in the middle, no goal
            ++givenUp;
            if (Form1->Ball->Left() < Form1->PnlPlayingArea->Width() / 2) ++givenUpLeft;
            PutBallInTheMiddle(*Form1);
        } else {  // a goal: the box was answered
            ++scored;
            longestRally = std::max(longestRally, rally);
            if (nextRss < rssAt.size() && scored == rssAt[nextRss]) {
                QCoreApplication::processEvents();
                std::printf("resident after %ld goals: %ld kB\n", scored, ResidentKilobytes());
                std::fflush(stdout);
                ++nextRss;
            }
            if (realBoxes) AnswerNextBoxWithOk();
        }
        rally = 0;
        Form1->BtnStartClick(nullptr);
    }
    std::printf("skill %d, level %d, skip %d: %ld goals in %ld steps\n", skill, level, skip, scored, ticks);
    std::printf("player 1 %d, player 2 %d (%.1f%% to player 1)\n", P1Score, P2Score,
                100.0 * P1Score / double(std::max(1L, scored)));
    std::printf("rallies given up after %ld steps: %ld (%ld at player 1's paddle)\n", longestAllowed, givenUp,
                givenUpLeft);
    std::printf("longest rally that ended in a goal %ld steps; fastest |x| %d, |y| %d; steps with the ball outside the field %ld\n",
                longestRally, fastestX, fastestY, outside);
    return 0;
}
