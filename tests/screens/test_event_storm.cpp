// A storm of random input on whatever screen is up: clicks anywhere, keys, typed characters
// from all of Unicode, long pastes, closes and waits, mixed with a pupil who answers now and
// then so that the storm reaches every block. After every single event the run must still
// make sense: one screen up or the program over, counts in range, no answer judged twice,
// the circles true to the attempts left.
#include "robot_pupil.h"
#include "screen_test_support.h"

#include "engine/module1.h"
#include "platform/random/random_source.h"
#include "screens/Start.h"
#include "screens/question_screen.h"
#include "screens/screen_set.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <array>
#include <csignal>
#include <memory>
#include <optional>
#include <random>
#include <vector>

#include <unistd.h>

namespace {

// Enough for a test run; a longer storm, or one seed again, through the environment:
// ORVEL_STORM_FIRST_SEED, ORVEL_STORM_SEEDS, ORVEL_STORM_EVENTS.
constexpr int defaultSeeds = 200;
constexpr int defaultEventsPerSeed = 1000;

// Reads a positive whole number from the environment. A variable that is unset, not a number, zero
// or negative gives the fallback, so ORVEL_STORM_SEEDS=0 still runs 200 seeds.
int setting(const char *name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value > 0 ? value : fallback;
}

const QString rightVerdict = QStringLiteral("Правильно");
const QString wrongVerdict = QStringLiteral("Помилка");

// Where the storm is, for a crash report written from the signal handler.
volatile std::sig_atomic_t crashSeed = -1;
// Storm::run sets this before each event starts, so the handler names the event in progress and
// not the last one finished. It is -1 until the first event.
volatile std::sig_atomic_t crashEvent = -1;

// Called from the signal handler, where stdio and allocation are not allowed, so the number is
// built in a local buffer and sent with write() alone.
void writeNumber(long value)
{
    char digits[24];
    int length = 0;
    if (value < 0) {
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, "-", 1);
        value = -value;
    }
    // Digits come out lowest first and are then written from the back: 205 is stored as 5, 0, 2
    // and printed as 2, 0, 5. The test at the end of the loop makes zero print one digit.
    do {
        digits[length++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    while (length > 0) {
        [[maybe_unused]] auto written = ::write(STDERR_FILENO, &digits[--length], 1);
    }
}

void reportCrash(int signal)
{
    constexpr char seedText[] = "\nevent storm crashed: seed ";
    constexpr char eventText[] = ", event ";
    // The size of the array less one leaves out the terminating null.
    [[maybe_unused]] auto written = ::write(STDERR_FILENO, seedText, sizeof seedText - 1);
    writeNumber(crashSeed);
    written = ::write(STDERR_FILENO, eventText, sizeof eventText - 1);
    writeNumber(crashEvent);
    written = ::write(STDERR_FILENO, "\n", 1);
    // With the default action back in place the raised signal ends the process as the crash would
    // have done, so the test still counts as crashed. Returning without this would resume at the
    // faulting instruction.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// The product's draws, repeatable from the storm's seed.
class SeededRandom final : public RandomSource
{
public:
    // Registers its own address as the random source for as long as it lives, and the destructor
    // withdraws it. Only one may exist at a time, or the first to go would unregister the other.
    explicit SeededRandom(std::uint64_t seed) : engine(seed) { setRandomSource(this); }
    ~SeededRandom() override { setRandomSource(nullptr); }
    // A copy would not be the registered object, yet its destructor would withdraw the source.
    SeededRandom(const SeededRandom &) = delete;
    SeededRandom &operator=(const SeededRandom &) = delete;

    // Mixing in the time would make a seed give a different run each time.
    void mixClock() override {}
    // Keeps the top 53 of 64 bits, as many as a double holds exactly, and scales them by 2 to the
    // power -53. The result is at least 0 and always below 1.
    double next() override { return static_cast<double>(engine() >> 11) * 0x1.0p-53; }

private:
    std::mt19937_64 engine;
};

// The offscreen platform warns on every window raised, and the font fallback on every script
// that a font cannot shape; thousands of those would drown a real warning.
QtMessageHandler forwardedHandler = nullptr;
// Reported with the figures at the end, so that the filtering stays visible.
long droppedWarnings = 0;

void dropNoise(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only warnings with these texts are dropped. The second is matched as a part of the message
    // because the name of the script differs each time. Everything else goes on to the handler
    // that was there before.
    if (type == QtWarningMsg && (message == u"This plugin does not support raise()" ||
                                 message.contains(u"OpenType support missing for "))) {
        ++droppedWarnings;
        return;
    }
    forwardedHandler(type, context, message);
}

// The kinds from ClickControl to Paste are raw input sent by Storm::send. The others need the
// pupil, the program or a wait, and Storm::oneEvent carries them out itself.
enum class Kind {
    ClickControl,
    DoubleClick,
    ClickWindow,
    Enter,
    Escape,
    Tab,
    Space,
    EditKey,
    Type,
    Paste,
    PupilAnswers,
    PupilGoesOn,
    Wait,
    Close,
    PictureListDetour,
};

// Relative weights, not percentages: they add up to 93.85, so a click on a control is about 23 %
// of the events and a close about one event in 1900. Closes are rare because each one ends a run,
// and frequent ones would keep the storm in the first block.
constexpr std::array kindWeights{
    std::pair{Kind::ClickControl, 22.0},
    std::pair{Kind::DoubleClick, 4.0},
    std::pair{Kind::ClickWindow, 6.0},
    std::pair{Kind::Enter, 7.0},
    std::pair{Kind::Escape, 3.0},
    std::pair{Kind::Tab, 5.0},
    std::pair{Kind::Space, 4.0},
    std::pair{Kind::EditKey, 3.0},
    std::pair{Kind::Type, 14.0},
    std::pair{Kind::Paste, 3.0},
    std::pair{Kind::PupilAnswers, 12.0},
    std::pair{Kind::PupilGoesOn, 10.0},
    std::pair{Kind::Wait, 0.3},
    std::pair{Kind::Close, 0.05},
    std::pair{Kind::PictureListDetour, 0.5},
};

// The words used in a failure report. The switch has no default, so a compiler can warn when a new
// kind is left out.
const char *kindName(Kind kind)
{
    switch (kind) {
    case Kind::ClickControl:
        return "click on a control";
    case Kind::DoubleClick:
        return "double click on a control";
    case Kind::ClickWindow:
        return "click in the window";
    case Kind::Enter:
        return "Enter";
    case Kind::Escape:
        return "Escape";
    case Kind::Tab:
        return "Tab";
    case Kind::Space:
        return "Space";
    case Kind::EditKey:
        return "editing key";
    case Kind::Type:
        return "typed character";
    case Kind::Paste:
        return "paste";
    case Kind::PupilAnswers:
        return "pupil answers";
    case Kind::PupilGoesOn:
        return "pupil goes on";
    case Kind::Wait:
        return "wait";
    case Kind::Close:
        return "close";
    case Kind::PictureListDetour:
        return "dispatch of screen kind 4";
    }
    return "?";
}

// Qt lists hidden top-level widgets too, and screens not in use are just hidden, so visibility
// decides what counts as up.
QList<QWidget *> visibleWindows()
{
    QList<QWidget *> shown;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown << window;
    }
    return shown;
}

QString labelText(const QWidget &screen, const char *name)
{
    return screen_test::control<QLabel>(screen, name)->text();
}

QPushButton *button(const QWidget &screen, const char *name)
{
    return screen_test::control<QPushButton>(screen, name);
}

// Picks the Ukrainian form for 1 to 5: one takes the form passed in, five takes "спроб", two to
// four take "спроби". The caller supplies the form for one because its case differs: "спроба" for
// attempts left, "спробу" for attempts used.
QString countWord(int count, const QString &one)
{
    return count == 1 ? one : count == 5 ? QStringLiteral("спроб") : QStringLiteral("спроби");
}

// What the storm knows about the run just before an event.
struct Before
{
    // Still usable after the event, even when the screen has been hidden by then: the screens are
    // replaced only in startProgram, which runs between events.
    QWidget *screen = nullptr;
    bool question = false;
    // Stays false on a screen that is not a question screen, even if that screen has a Command1 of
    // its own.
    bool command1Enabled = false;
    int left = 0;
    int pos = 0;
};

// Totals over all seeds. Every Storm adds to the same object through a reference, and the test
// prints it once at the end.
struct Figures
{
    long events = 0;
    int seeds = 0;
    int sessions = 0;
    int careful = 0;
    int passed = 0;
    int failed = 0;
    int closedByStorm = 0;
    // Counts every program end that checkAfter sees. An end by Kind::Close never gets there and
    // goes into closedByStorm.
    int endedFromFinalScreen = 0;
    long verdicts = 0;
    // Must be zero when the test ends.
    int halfPairsPasted = 0;
    int deepest = 0;
};

// The storm for one seed. It starts the program, sends events one at a time and starts the program
// again whenever an event has ended it. Each event is framed by a snapshot taken before and the
// checks in checkAfter, and the first broken rule stops the storm as a text.
class Storm
{
public:
    // The storm and the product each get a generator of their own from the one seed: for seed 1
    // the storm starts from 7936 and the product from 1. A draw more or less in the product
    // therefore does not shift the storm's own sequence.
    Storm(int seed, const RobotPupil &pupil, Figures &figures)
        : seed(seed), random(std::uint64_t(seed) * 7919 + 17), product(std::uint64_t(seed)),
          pupil(pupil), figures(figures)
    {
    }

    // Runs the storm; the first broken rule, or an empty text.
    QString run(int events)
    {
        startProgram();
        for (int event = 0; event < events; ++event) {
            crashEvent = event;
            // The event before may have closed the program. Starting it again here ensures that
            // oneEvent finds a screen to work on.
            if (program->allScreensClosed())
                startProgram();
            const QString broken = oneEvent();
            ++figures.events;
            // Events are numbered from 0, so a failure at event 41 is reached again with
            // ORVEL_STORM_EVENTS=42. The seed stands in the text twice, through the same %1.
            if (!broken.isEmpty())
                return QStringLiteral("seed %1, event %2 (%3): %4; again with "
                                      "ORVEL_STORM_FIRST_SEED=%1 ORVEL_STORM_SEEDS=1 "
                                      "ORVEL_STORM_EVENTS=%5")
                    .arg(seed)
                    .arg(event)
                    .arg(QLatin1String(kindName(lastKind)), broken)
                    .arg(event + 1);
        }
        // The screens were built on the program and refer to it, so they go first.
        screens.reset();
        program.reset();
        return {};
    }

private:
    void startProgram()
    {
        screens.reset();
        program = std::make_unique<RunUnderTest>();
        screens = std::make_unique<ScreenSet>(*program);
        screens->start().show();
        ++figures.sessions;
        // Each program run may be counted as passed or failed once.
        finalCounted = false;
        careful = chance(0.5);
        figures.careful += careful ? 1 : 0;
    }

    // A careful pupil never hits "Відповісти" by accident: in those runs the storm keeps its
    // own presses off an enabled Command1, and the test gets far enough to pass.
    bool holdsBack(const QWidget &screen, const QPushButton *target) const
    {
        // A null target is never held back, and neither is a disabled Command1: pressing that one
        // must judge nothing, which is worth trying in careful runs too. The block screen's
        // Command1 stays free as well. PupilAnswers does not ask here, since its press is meant.
        return careful && target && target->isEnabled() &&
               qobject_cast<const QuestionScreen *>(&screen) &&
               target == button(screen, "Command1");
    }

    // Gives 0 to bound - 1, so the bound must be at least 1. The standard leaves the algorithm of
    // the distributions to the library, so a seed repeats its events only with the same standard
    // library.
    int below(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(random); }
    bool chance(double p) { return std::bernoulli_distribution(p)(random); }

    // The distribution yields a position in kindWeights, not a Kind value, so the table may be in
    // any order.
    Kind drawKind() { return kindWeights[static_cast<std::size_t>(kinds(random))].first; }

    // Static because it initialises the member kinds while the object is still being built. The
    // weights must stay in the order of kindWeights for drawKind to find the right entry.
    static std::discrete_distribution<int> kindDistribution()
    {
        std::vector<double> weights;
        for (const auto &[kind, weight] : kindWeights)
            weights.push_back(weight);
        return {weights.begin(), weights.end()};
    }

    // A character of any plane, control characters and supplementary ones included.
    QString anyCharacter()
    {
        // Out of ten draws, two give printable ASCII, one a character used in numbers, one a
        // control character, one Cyrillic, two anything else in the basic plane, and three a
        // character beyond it, which takes two UTF-16 units. The result is never empty, and
        // Kind::Type relies on that.
        switch (below(10)) {
        case 0:
        case 1:
            return QString(QChar(char16_t(0x20 + below(0x5F))));
        case 2:
            return QString(QChar(u"0123456789,.-+eE"[below(16)]));
        case 3:
            return QString(QChar(char16_t(below(8) == 0 ? 0x7F : below(0x20))));
        case 4:
            return QString(QChar(char16_t(0x400 + below(0x100))));
        case 5:
        case 6: {
            char16_t code = 0;
            do
                code = char16_t(0x80 + below(0xFF80));
            while (QChar::isSurrogate(code));
            return QString(QChar(code));
        }
        default: {
            // Covers U+10000 to U+10FFFF, the whole range above the basic plane.
            const char32_t code = char32_t(0x10000 + below(0x100000));
            return QString::fromUcs4(&code, 1);
        }
        }
    }

    QString anyText()
    {
        QString text;
        switch (below(6)) {
        case 0: { // a long one, of digits and of anything
            QString piece;
            for (int i = 0; i < 100; ++i)
                piece += below(2) ? QString(QChar(u'0' + below(10))) : anyCharacter();
            // Each round adds at least one unit, so the piece has 100 or more. One repeat beyond
            // the quotient always reaches the length: 130 units repeated 77 times make 10010, cut
            // to 10000.
            return piece.repeated(10'000 / piece.size() + 1).left(10'000);
        }
        case 1: // surrogate pairs only
            // One to twelve characters of two units each. A limit of an odd number of units would
            // fall in the middle of a pair, which is what the check after a paste looks for.
            for (int i = below(12) + 1; i > 0; --i) {
                const char32_t code = char32_t(0x10000 + below(0x100000));
                text += QString::fromUcs4(&code, 1);
            }
            return text;
        case 2: {
            // Texts that one number parser may take and another refuse: a decimal comma,
            // exponents, a value too large for a float, hexadecimal, a digit that is not ASCII,
            // spaces around and inside.
            static const QStringList numberLike{"12,5",          "7e3",   " 42 ", "1e40", "-5",
                                                "0x1A",          "3.0.1", "٣",    "",     "1 0",
                                                "9999999999999", "+.5",   "nan",  "inf"};
            return numberLike[below(int(numberLike.size()))];
        }
        // Half of all draws end here, with 0 to 19 characters of any kind.
        default:
            for (int i = below(20); i > 0; --i)
                text += anyCharacter();
            return text;
        }
    }

    QWidget *focusOf(QWidget &screen)
    {
        // A window remembers its focus child even while it is not the active one, so keys find
        // their control without waiting for activation. If no child has the focus, the window
        // itself gets the key.
        return screen.focusWidget() ? screen.focusWidget() : &screen;
    }

    QPushButton *defaultButton(const QWidget &screen)
    {
        for (QPushButton *candidate : screen.findChildren<QPushButton *>()) {
            if (candidate->isDefault() && candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // Sends one event; returns the push button it may have pressed.
    QPushButton *send(Kind kind, QWidget &screen)
    {
        switch (kind) {
        case Kind::ClickControl:
        case Kind::DoubleClick: {
            QList<QWidget *> controls;
            // Labels and disabled controls are included on purpose: clicks on them must change
            // nothing.
            for (QWidget *child : screen.findChildren<QWidget *>()) {
                if (child->isVisible())
                    controls << child;
            }
            if (controls.isEmpty())
                return nullptr;
            QWidget *target = controls[below(int(controls.size()))];
            // A widget without width or height would ask for a draw from an empty range, hence at
            // least 1.
            const QPoint at(below(std::max(1, target->width())),
                            below(std::max(1, target->height())));
            // An event held back is not sent but is still checked, as one that pressed no button.
            if (holdsBack(screen, qobject_cast<QPushButton *>(target)))
                return nullptr;
            if (kind == Kind::DoubleClick)
                QTest::mouseDClick(target, Qt::LeftButton, {}, at);
            else
                QTest::mouseClick(target, Qt::LeftButton, {}, at);
            return qobject_cast<QPushButton *>(target);
        }
        case Kind::ClickWindow: {
            const QPoint at(below(screen.width()), below(screen.height()));
            // Looked up before the click, which may already bring up another screen. Unlike
            // ClickControl, the click goes to the window, and Qt finds the control under the
            // point.
            auto *pressed = qobject_cast<QPushButton *>(screen.childAt(at));
            if (holdsBack(screen, pressed))
                return nullptr;
            QTest::mouseClick(screen.windowHandle(), Qt::LeftButton, {}, at);
            return pressed;
        }
        case Kind::Enter: {
            QPushButton *pressed = defaultButton(screen);
            if (holdsBack(screen, pressed))
                return nullptr;
            QTest::keyClick(focusOf(screen), below(2) ? Qt::Key_Return : Qt::Key_Enter);
            return pressed;
        }
        case Kind::Escape:
            QTest::keyClick(focusOf(screen), Qt::Key_Escape);
            return nullptr;
        case Kind::Tab:
            // The key and the modifier are drawn apart, so Tab with Shift and Backtab without it
            // occur as well.
            QTest::keyClick(focusOf(screen), below(3) ? Qt::Key_Tab : Qt::Key_Backtab,
                            below(3) ? Qt::NoModifier : Qt::ShiftModifier);
            return nullptr;
        case Kind::Space: {
            QWidget *focus = focusOf(screen);
            if (holdsBack(screen, qobject_cast<QPushButton *>(focus)))
                return nullptr;
            QTest::keyClick(focus, Qt::Key_Space);
            return qobject_cast<QPushButton *>(focus);
        }
        case Kind::EditKey: {
            constexpr std::array keys{Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Left,
                                      Qt::Key_Right,     Qt::Key_Home,   Qt::Key_End};
            QTest::keyClick(focusOf(screen), keys[std::size_t(below(int(keys.size())))]);
            return nullptr;
        }
        case Kind::Type: {
            QWidget *focus = focusOf(screen);
            const QString typed = anyCharacter();
            const char16_t code = typed.front().unicode();
            // The space is left out and goes below as bare text. As a real key it would press a
            // focused button, while this case reports that none was pressed.
            if (typed.size() == 1 && code >= 0x21 && code < 0x7F) {
                // A plain key, mapped to its key code as a keyboard does.
                QTest::keyClick(focus, char(code));
            } else {
                // Keys beyond ASCII carry only their text.
                QTest::sendKeyEvent(QTest::Click, focus, Qt::Key_unknown, typed, {});
            }
            return nullptr;
        }
        case Kind::Paste: {
            // Only the number screens have an answer box; elsewhere the paste goes to the focus.
            if (auto *answerBox = screen.findChild<QLineEdit *>(QStringLiteral("Text2"));
                answerBox && chance(0.5))
                QTest::mouseClick(answerBox, Qt::LeftButton);
            QApplication::clipboard()->setText(anyText());
            // Pastes through the shortcut, so the text takes the same way into the box as a user's
            // paste.
            QTest::keyClick(focusOf(screen), Qt::Key_V, Qt::ControlModifier);
            // The length limit counts UTF-16 units; the box must still cut at whole characters.
            if (const auto *answerBox = screen.findChild<QLineEdit *>(QStringLiteral("Text2"));
                answerBox && !answerBox->text().isValidUtf16())
                ++figures.halfPairsPasted;
            return nullptr;
        }
        // Carried out by oneEvent and never passed to this method; named so that the switch covers
        // every kind.
        case Kind::PupilAnswers:
        case Kind::PupilGoesOn:
        case Kind::Wait:
        case Kind::Close:
        case Kind::PictureListDetour:
            break;
        }
        return nullptr;
    }

    // Takes the snapshot, draws and carries out one event, then hands over to checkAfter. An empty
    // text means that no rule was broken. Kinds that do not fit the current screen return early
    // and do nothing.
    QString oneEvent()
    {
        const QList<QWidget *> shownBefore = visibleWindows();
        if (shownBefore.size() != 1)
            return QStringLiteral("%1 screens up before the event").arg(shownBefore.size());
        QWidget &screen = *shownBefore.front();
        const RunState &runState = state();
        Before before;
        before.screen = &screen;
        before.question = qobject_cast<QuestionScreen *>(&screen) != nullptr;
        before.command1Enabled = before.question && button(screen, "Command1")->isEnabled();
        // Copied now, because runState refers to the live state and will show the new values after
        // the event.
        before.left = runState.attemptsLeft;
        before.pos = runState.scriptPos;

        lastKind = drawKind();
        QPushButton *pressed = nullptr;
        std::optional<RobotPupil::Intent> judgedAs;
        switch (lastKind) {
        case Kind::PupilAnswers:
            if (!before.question)
                return {};
            {
                const auto intent = chance(careful ? 0.9 : 0.85) ? RobotPupil::Intent::Right
                                                                 : RobotPupil::Intent::Wrong;
                if (const QString trouble = pupil.putAnswer(screen, intent); !trouble.isEmpty())
                    return QStringLiteral("the pupil cannot answer on %1: %2")
                        .arg(screen.objectName(), trouble);
                // Otherwise the answer sometimes stays in place without being sent, and later
                // events can change it before something presses Command1.
                if (careful || chance(0.7)) {
                    pressed = button(screen, "Command1");
                    RobotPupil::click(screen, "Command1");
                    // With Command1 disabled the press must not be judged, so no verdict is
                    // expected from it.
                    if (before.command1Enabled)
                        judgedAs = intent;
                }
            }
            break;
        case Kind::PupilGoesOn:
            pressed = button(screen, before.question ? "Command2" : "Command1");
            // Now and then a disabled button is clicked too. The button is reported even when it
            // was not clicked, which only permits a change and does not demand one.
            if (pressed->isEnabled() || chance(0.2))
                QTest::mouseClick(pressed, Qt::LeftButton);
            break;
        case Kind::Wait:
            // Now and then long enough for the final screen's blink to tick.
            QTest::qWait(screen.objectName() == u"Stp" && chance(0.1) ? 250 : 1 + below(4));
            break;
        case Kind::Close:
            screen.close();
            ++figures.closedByStorm;
            // Checked here and not in checkAfter, which would count the end a second time.
            return program->allScreensClosed() && visibleWindows().isEmpty()
                       ? QString()
                       : QStringLiteral("closing %1 left the program running")
                             .arg(screen.objectName());
        case Kind::PictureListDetour:
            // Only a question not yet answered is moved to the other picture screen; an answered
            // one would be asked again.
            if (screen.objectName() != u"Var_1gr1" || !before.command1Enabled)
                return {};
            state().screenKind = PictureList;
            program->showCurrentScreen();
            pressed = button(screen, "Command2"); // a dispatch, like "Далі"
            break;
        default:
            pressed = send(lastKind, screen);
            break;
        }
        return checkAfter(before, pressed, judgedAs);
    }

    // Compares the run with the snapshot, from coarse to fine: program over or one screen up,
    // counts in range, what this one event was allowed to change, and last what the screen shows.
    // Later checks rely on the earlier ones having held.
    QString checkAfter(const Before &before, const QPushButton *pressed,
                       std::optional<RobotPupil::Intent> judgedAs)
    {
        const RunState &runState = state();
        const QList<QWidget *> shown = visibleWindows();
        if (program->allScreensClosed()) {
            if (!shown.isEmpty())
                return QStringLiteral("program over, yet %1 is up")
                    .arg(shown.front()->objectName());
            ++figures.endedFromFinalScreen;
            return {};
        }
        if (shown.size() != 1) {
            QStringList names;
            for (const QWidget *window : shown)
                names << window->objectName();
            return QStringLiteral("%1 screens up: %2").arg(shown.size()).arg(names.join(u','));
        }
        QWidget &screen = *shown.front();
        const int left = runState.attemptsLeft;
        const int pos = runState.scriptPos;
        figures.deepest = std::max(figures.deepest, pos);
        if (left < 0 || left > 5)
            return QStringLiteral("attemptsLeft %1").arg(left);
        if (pos < 10 || pos > 1001)
            return QStringLiteral("scriptPos %1").arg(pos);
        if (pos < before.pos)
            return QStringLiteral("scriptPos went back from %1 to %2").arg(before.pos).arg(pos);
        // A right answer moves scriptPos on by one and a wrong one takes an attempt, so lost +
        // gained is 1 for one judged answer. From 82 with 4 left, right gives 83 with 4 and wrong
        // gives 82 with 3.
        const int lost = before.left - left;
        const int gained = pos - before.pos;
        if (lost < 0 || lost > 1)
            return QStringLiteral("attemptsLeft went from %1 to %2").arg(before.left).arg(left);

        // Only "Відповісти" of the question screen that was up judges an answer, and once.
        const bool answerPress = before.question && pressed == button(*before.screen, "Command1");
        // A sum of 0 is allowed: the button may have been disabled.
        if (answerPress && lost + gained > 1)
            return QStringLiteral("one press judged twice: %1 attempt(s) lost, scriptPos +%2")
                .arg(lost)
                .arg(gained);
        if (!answerPress && lost > 0)
            return QStringLiteral("an attempt lost without a press of \"Відповісти\"");
        // The question screen stays up with its verdict. The one exception is the last attempt
        // lost, which brings up the final screen at once.
        if (answerPress && &screen != before.screen &&
            !(left == 0 && screen.objectName() == u"Stp"))
            return QStringLiteral("\"Відповісти\" brought up %1").arg(screen.objectName());
        // Without a button neither the position nor the screen may change, whatever was typed,
        // pasted or clicked.
        if (!pressed && (gained > 0 || &screen != before.screen))
            return QStringLiteral("no button pressed, yet scriptPos +%1 and %2 up")
                .arg(gained)
                .arg(screen.objectName());
        if (answerPress && lost + gained == 1) {
            ++figures.verdicts;
            // Read from the screen that was up before: after the last attempt the final screen has
            // taken its place, but the verdict is still on the hidden one.
            const QString verdict = labelText(*before.screen, "Label1");
            if (verdict != (lost ? wrongVerdict : rightVerdict))
                return QStringLiteral("verdict \"%1\" after %2")
                    .arg(verdict,
                         lost ? QStringLiteral("a lost attempt") : QStringLiteral("a step on"));
        }
        // Here the pupil knows what he answered, so the direction must agree too: exactly one
        // change, and a step on only for a right answer.
        if (judgedAs &&
            (lost + gained != 1 || (*judgedAs == RobotPupil::Intent::Right) != (gained == 1)))
            return QStringLiteral("the pupil's %1 answer was judged %2")
                .arg(*judgedAs == RobotPupil::Intent::Right ? QStringLiteral("right")
                                                            : QStringLiteral("wrong"))
                .arg(lost     ? QStringLiteral("wrong")
                     : gained ? QStringLiteral("right")
                              : QStringLiteral("not at all"));

        if (qobject_cast<QuestionScreen *>(&screen)) {
            if (const QString state = checkQuestionState(screen); !state.isEmpty())
                return state;
            // Every preparation draws the attempts left; a verdict leaves the circles as they
            // were until the next one.
            const bool lostJustNow = labelText(screen, "Label1") == wrongVerdict;
            // After a mistake that leaves 2 attempts the circles still show 3, so one more is
            // expected while the wrong verdict stands.
            if (const QString circles = checkCircles(screen, lostJustNow ? left + 1 : left);
                !circles.isEmpty())
                return circles;
        } else if (screen.objectName() == u"Stp") {
            // With attempts left, the final screen may come up only at the end of the script,
            // position 1001. After a failure any position is possible.
            if (left > 0 && pos != 1001)
                return QStringLiteral("Stp passed with scriptPos %1").arg(pos);
            if (const QString final = checkFinal(screen, left); !final.isEmpty())
                return final;
        } else if (screen.objectName() == u"St" && runState.blockNumber > 1) {
            const QString expected = QStringLiteral("У Вас залишилось  %1 %2")
                                         .arg(left)
                                         .arg(countWord(left, QStringLiteral("спроба")));
            if (labelText(screen, "Label2") != expected)
                return QStringLiteral("St shows \"%1\"").arg(labelText(screen, "Label2"));
        }
        return {};
    }

    // Asking or answered, nothing in between.
    static QString checkQuestionState(const QWidget &screen)
    {
        const bool command1 = button(screen, "Command1")->isEnabled();
        const bool command2 = button(screen, "Command2")->isEnabled();
        const QString verdict = labelText(screen, "Label1");
        // Label1 may hold blanks while the question is open, so it is trimmed before the test.
        const bool asking = command1 && !command2 && verdict.trimmed().isEmpty();
        const bool answered =
            !command1 && command2 && (verdict == rightVerdict || verdict == wrongVerdict);
        if (asking || answered)
            return {};
        return QStringLiteral("%1 has Command1 %2, Command2 %3, Label1 \"%4\"")
            .arg(screen.objectName(), command1 ? QStringLiteral("on") : QStringLiteral("off"),
                 command2 ? QStringLiteral("on") : QStringLiteral("off"), verdict);
    }

    static QString checkCircles(const QWidget &screen, int left)
    {
        const QList<QColor> colours = RobotPupil::circleColours(screen);
        for (int circle = 0; circle < 5; ++circle) {
            // The first circles are green, one for each attempt left, and the rest red: with 3
            // left, Shape1 to Shape3 are green and Shape4 and Shape5 red.
            const QColor expected = circle < left ? QColor(0, 255, 0) : QColor(255, 0, 0);
            if (colours[circle] != expected)
                return QStringLiteral("%1: Shape%2 is %3 with %4 attempts left")
                    .arg(screen.objectName())
                    .arg(circle + 1)
                    .arg(colours[circle].name())
                    .arg(left);
        }
        return {};
    }

    QString checkFinal(const QWidget &screen, int left)
    {
        const bool passed = left > 0;
        // The attempt that passes counts as used: 5 left means 1 used, and 1 left means 5 used.
        const QString label2 = passed ? QStringLiteral("Ви використали  %1 %2")
                                            .arg(6 - left)
                                            .arg(countWord(6 - left, QStringLiteral("спробу")))
                                      : QStringLiteral(" ");
        const QString label1 = passed
                                   ? QStringLiteral("Поздоровляємо, Ви пройти тест..")
                                   : QStringLiteral("Ви не змогли пройти тест. Спробуйте ще раз");
        const auto *timer = screen_test::control<QTimer>(screen, "Timer1");
        if (labelText(screen, "Label1") != label1 || labelText(screen, "Label2") != label2 ||
            timer->isActive() != passed)
            return QStringLiteral("Stp shows \"%1\" / \"%2\", timer %3 with %4 attempts left")
                .arg(labelText(screen, "Label1"), labelText(screen, "Label2"),
                     timer->isActive() ? QStringLiteral("on") : QStringLiteral("off"))
                .arg(left);
        // The line blinks after a pass, so an event may find either its text or two blanks. After
        // a failure it is a single blank and the timer is off.
        const QString closingLine = labelText(screen, "Label3");
        if (passed ? closingLine != u" Повідомте результат учителю." && closingLine != u"  "
                   : closingLine != u" ")
            return QStringLiteral("Stp's closing line \"%1\" with %2 attempts left")
                .arg(closingLine)
                .arg(left);
        // The final screen can stay up for many events, each of which comes through here.
        if (!finalCounted) {
            finalCounted = true;
            ++(passed ? figures.passed : figures.failed);
        }
        return {};
    }

    int seed;
    std::mt19937 random;
    // Declared before the program and the screens, so it is installed before they are made and
    // destroyed after them.
    SeededRandom product;
    const RobotPupil &pupil;
    Figures &figures;
    std::unique_ptr<RunUnderTest> program;
    // Declared after the program so that it is destroyed first, also when a broken rule ends the
    // storm early.
    std::unique_ptr<ScreenSet> screens;
    // Asks the current program each time, because startProgram replaces it.
    RunState &state() { return screen_test::stateOf(*program); }
    std::discrete_distribution<int> kinds = kindDistribution();
    Kind lastKind = Kind::Wait;
    bool finalCounted = false;
    bool careful = false;
};

} // namespace

class EventStorm : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        forwardedHandler = qInstallMessageHandler(dropNoise);
        // Installed once for all seeds. SIGABRT also covers failed assertions and qFatal, which
        // end in abort().
        std::signal(SIGSEGV, reportCrash);
        std::signal(SIGABRT, reportCrash);
        std::signal(SIGFPE, reportCrash);
    }
    void cleanupTestCase() { qInstallMessageHandler(forwardedHandler); }

    void storm()
    {
        const RobotPupil pupil;
        Figures figures;
        QElapsedTimer clock;
        clock.start();
        const int firstSeed = setting("ORVEL_STORM_FIRST_SEED", 1);
        const int seeds = setting("ORVEL_STORM_SEEDS", defaultSeeds);
        const int events = setting("ORVEL_STORM_EVENTS", defaultEventsPerSeed);
        // Seeds run one after the other from firstSeed: 57 with one seed runs just 57. Each Storm
        // is destroyed before the next is built, so its random source is withdrawn before the new
        // one is set.
        for (int seed = firstSeed; seed < firstSeed + seeds; ++seed) {
            crashSeed = seed;
            Storm storm(seed, pupil, figures);
            const QString broken = storm.run(events);
            // Leaves the test at the first failing seed, so the figures below are printed only
            // when every seed has survived.
            QVERIFY2(broken.isEmpty(), qPrintable(broken));
            ++figures.seeds;
        }
        qInfo("%d seeds, %ld events survived in %lld ms: %d program runs (%d careful), %ld answers "
              "judged, %d passed, %d failed, %d closed by the storm, %d ended from the final "
              "screen, deepest scriptPos %d; answer box left with half a surrogate pair after %d "
              "pastes; %ld platform warnings dropped",
              figures.seeds, figures.events, clock.elapsed(), figures.sessions, figures.careful,
              figures.verdicts, figures.passed, figures.failed, figures.closedByStorm,
              figures.endedFromFinalScreen, figures.deepest, figures.halfPairsPasted,
              droppedWarnings);
        // Checked after the figures are printed, so they are in the log even when this fails.
        QCOMPARE(figures.halfPairsPasted, 0);
    }
};

QTEST_MAIN(EventStorm)
#include "test_event_storm.moc"
