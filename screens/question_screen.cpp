/*
 * Lays out the controls that question screens share and takes a question from preparation through
 * the answer to the next one. prepare() reads the run's state, fills the circles and the question
 * box, and leaves the rest to the subclass hooks. Command1 passes givenAnswer() to the run; once
 * it is taken, the two buttons swap, so that either answering or going on is possible. Command2
 * clears the round before it asks the run for the next step. The constructor sets exactly one of
 * the two question box pointers, and later code branches on which one that is.
 */
#include "screens/question_screen.h"

#include "engine/module1.h"
#include "platform/access/screen_reader.h"
#include "platform/widgets/circle_shape.h"
#include "platform/widgets/controls.h"
#include "platform/widgets/fonts.h"
#include "platform/widgets/palette.h"
#include "platform/widgets/twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

constexpr int shapeTop = 120;
constexpr int shapeSide = 375;
constexpr QRect questionPlace = twipsRect(480, 240, 9135, 1215);

QString attemptsLeftName(int left)
{
    return QStringLiteral("Залишилось спроб: %1").arg(left);
}

} // namespace

QuestionScreen::QuestionScreen(Module1::Run &run, const std::array<int, 5> &designedShapeLefts,
                               DefaultButton defaultButton, QuestionLines questionLines,
                               QWidget *parent)
    : ScreenFrame(run, parent)
{
    // Made first, so that the question comes first in the focus chain that Qt builds in the
    // order of creation.
    QWidget *question = nullptr;
    if (questionLines == QuestionLines::Wrapped) {
        wrappedQuestion = new QPlainTextEdit(this);
        wrappedQuestion->setReadOnly(true);
        wrappedQuestion->setLineWrapMode(QPlainTextEdit::WidgetWidth);
        wrappedQuestion->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        question = wrappedQuestion;
    } else {
        singleLineQuestion = new QLineEdit(this);
        singleLineQuestion->setReadOnly(true);
        // Top-aligned like the wrapped question box, so both question screens read alike.
        singleLineQuestion->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        question = singleLineQuestion;
    }
    question->setObjectName(QStringLiteral("Text1"));
    question->setGeometry(questionPlace);
    question->setFont(arialFont(12));
    // A screen reader reads the name, then the question as the box's text.
    question->setAccessibleName(QStringLiteral("Питання"));

    // Object names count from 1 and the array from 0: Shape[0] is "Shape1".
    for (std::size_t i = 0; i < Shape.size(); ++i) {
        Shape[i] = new CircleShape(this);
        Shape[i]->setObjectName(QStringLiteral("Shape%1").arg(i + 1));
        Shape[i]->setGeometry(twipsRect(designedShapeLefts[i], shapeTop, shapeSide, shapeSide));
    }

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(twipsRect(9960, 720, 2295, 375));
    Label1->setFont(arialFont(12, true));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Command1 = pushButton(this, QStringLiteral("Command1"), QStringLiteral("Відповісти"),
                          twipsRect(600, 6720, 4095, 735));
    Command1->setDefault(defaultButton == DefaultButton::Command1);

    Command2 = pushButton(this, QStringLiteral("Command2"), QStringLiteral("Далі"),
                          twipsRect(7440, 6720, 4095, 735));

    connect(Command1, &QPushButton::clicked, this, &QuestionScreen::onCommand1Clicked);
    connect(Command2, &QPushButton::clicked, this, &QuestionScreen::onCommand2Clicked);
}

void QuestionScreen::prepare()
{
    const RunState &state = run.state();
    drawAttemptIndicator();
    showQuestion(state.questionText);
    prepareAnswerControls();
    Command2->setEnabled(false);
    // What a sighted pupil reads first: the question, then the circles.
    announceOnArrival(this, state.questionText + u'\n' + attemptsLeftName(state.attemptsLeft));
    if (QWidget *focus = answerFocus())
        focus->setFocus(Qt::OtherFocusReason);
}

void QuestionScreen::drawAttemptIndicator()
{
    const RunState &state = run.state();
    for (std::size_t i = 0; i < Shape.size(); ++i) {
        Shape[i]->setGeometry(twipsRect(indicatorLefts[i], shapeTop, shapeSide, shapeSide));
        Shape[i]->setColor(ScreenColour::attemptLeft);
    }
    // Lost attempts turn red from the right; circles beyond the granted ones blend into the
    // background.
    const auto paintFromRight = [this](int kept, const QColor &color) {
        // kept is how many circles on the left stay as they are: 3 paints Shape[3] and Shape[4]. 5
        // leaves the whole row alone, as does anything below 1.
        if (kept < 1 || kept > 4)
            return;
        for (int i = kept; i < 5; ++i)
            Shape[i]->setColor(color);
    };
    paintFromRight(state.attemptsLeft, ScreenColour::attemptLost);
    // Must come second, as it paints over the first pass. With 2 attempts left of 3, the first
    // pass turns Shape[2] to Shape[4] red, then this one hides Shape[3] and Shape[4], so one red
    // circle remains.
    paintFromRight(state.attemptsTotal, palette().color(QPalette::Button));
    for (CircleShape *circle : Shape)
        circle->setAccessibleName(attemptsLeftName(state.attemptsLeft));
}

QWidget *QuestionScreen::questionBox() const
{
    if (wrappedQuestion)
        return wrappedQuestion;
    return singleLineQuestion;
}

void QuestionScreen::showQuestion(const QString &text)
{
    if (wrappedQuestion)
        wrappedQuestion->setPlainText(text);
    else
        singleLineQuestion->setText(text);
}

void QuestionScreen::showVerdict(bool correct)
{
    // Starts from the label's own palette, so that only the text colour changes.
    QPalette verdict = Label1->palette();
    verdict.setColor(QPalette::WindowText,
                     correct ? ScreenColour::verdictCorrect : ScreenColour::verdictWrong);
    Label1->setPalette(verdict);
    Label1->setText(correct ? QStringLiteral("Правильно") : QStringLiteral("Помилка"));
}

void QuestionScreen::onCommand1Clicked()
{
    // The verdict reaches Label1 through showVerdict() during this call, which is why its text can
    // be announced below. An answer not taken leaves both buttons as they were, so the pupil can
    // answer again.
    if (run.answer(givenAnswer()) == Module1::AnswerOutcome::NotTaken)
        return;
    // After the run has moved on: on a lost test this screen is hidden by now.
    Command1->setEnabled(false);
    Command2->setEnabled(true);
    announceInWindow(this, Label1->text());
}

void QuestionScreen::onCommand2Clicked()
{
    // All clearing comes before run.next(): should the run prepare this same screen again, a later
    // withdrawal or reset would undo the new announcement and controls.
    withdrawAnnouncement(this);
    Label1->setText(QStringLiteral(" "));
    resetAnswerControls();
    run.next();
    // prepare() turns Command2 off but does not touch Command1, so without this line the next
    // question on this screen could not be answered.
    Command1->setEnabled(true);
}
