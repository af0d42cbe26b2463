"""A pupil who cannot see takes the whole test under a real screen reader, with the keyboard
alone: once failing it (the first question asked again until the last attempt is gone) and once
passing it with mistakes on the way; then failing it once more under an Orca that follows none
of the program's window activations, as a busy one misses them. Every assertion is on what Orca
says: each screen's arrival, each verdict, once.

The right answers come from the engine's own script (script_answers) for the choice questions,
from the numbers in the spoken question for the problems, and from the chart's spoken
description for the graph question.

usage: screen_reader_walk.py PROGRAM SCRIPT_ANSWERS [SCREENSHOT_FOLDER]"""

import json
import os
import re
import subprocess
import sys
import time

import screen_reader_session
import x_session

Failure = x_session.Failure

NONE_OPTION = "Серед запропонованих відповідей правильної відповіді немає"
START = re.compile(r"^ORVEL TEST dialog Тест з теми 'Механічний рух\. Швидкість руху'\. .* "
                   r"Всього на проходження тесту у Вас  5 спроб\.$")
BLOCK_TITLES = {
    1: "Блок 1. Основні поняття і визначення. Позначення фізичних величин.",
    2: "Блок 2. Формули. Одиниці вимірювання. ",
    3: "Блок 3. Розв'язування задач. ",
}
# A question screen's arrival, told as an announcement: the question, the attempts left. Orca 43
# says the announcement's role before them, Orca 48 says it just before, on its own.
ANNOUNCEMENT_ROLE = "notification"
ARRIVAL = re.compile(rf"^({ANNOUNCEMENT_ROLE} )?(.*) Залишилось спроб: (\d)\.?$")
ATTEMPTS_LEFT = re.compile(r"Залишилось спроб: \d")
FINAL_FAILED = re.compile(r"^ORVEL TEST dialog Ви не змогли пройти тест\. Спробуйте ще раз\.?$")
# The role Orca names after a button's caption: "push button" up to Orca 43, "button" in 48.
BUTTON = r"(?:push )?button"
# Whatever a screen says last on arrival.
SCREEN_UP = re.compile(rf"Залишилось спроб: \d\.?$|^Продовжити  тест {BUTTON}|"
                       rf"^Закінчити  тест {BUTTON}")
BOX = re.compile(r"^(.*) check box (checked|not checked)\.?$")
FOCUS = re.compile(rf"{BUTTON}|check box|read only text|^Відповідь|графік руху")
VERDICT = re.compile(r"\b(Правильно|Помилка)\b")
QUESTION_BOX = "Питання read only text"
ANSWER_BOX = "Відповідь"
CHART = re.compile(r"час (\d+) секунд\w*, шлях (\d+) метр\w*")
# A key pressed within the double-click interval of the last one before a screen appeared is
# taken for a press meant for the screen before, and dropped; a pupil listens first.
ARRIVAL_PAUSE = 0.8
# Orca 48 keeps what it said of an object's description for up to two seconds, the description
# changed since or not: a pupil coming back to the chart of a question asked again hears the
# new chart once that has passed, as anyone but a test does.
DESCRIPTION_KEPT = 2.1


def attempts_word(count, singular):
    return {1: singular, 5: "спроб"}.get(count, "спроби")


def screen_kind(question):
    if question.startswith("За графіком"):
        return "graph"
    return "number" if re.search(r"\d", question) else "choice"


def numeric_answer(question):
    """The answer of a computed problem, from the numbers in its text."""
    rules = [
        (r"швидкістю\s+(\d+) м/с\..* за\s+(\d+) с", lambda v, t: v * t),
        (r"швидкість\s+(\d+) км/год у м/с", lambda k: k * 5 // 18),
        (r"протягом\s+(\d+) год\s+(\d+) хв", lambda h, m: 3600 * h + 60 * m),
        (r"пройшов\s+(\d+) км та\s+(\d+) м", lambda a, b: 1000 * a + b),
        (r"Тіло за\s+(\d+) с,.*відстань\s*(\d+) м", lambda t, d: d // t),
    ]
    for pattern, solve in rules:
        found = re.search(pattern, question)
        if found:
            return solve(*map(int, found.groups()))
    raise Failure(f"no rule solves the spoken problem {question!r}")


def said(heard, pattern):
    """The first utterance that matches pattern, as a match; Failure when there is none."""
    for utterance in heard:
        found = re.search(pattern, utterance)
        if found:
            return found
    raise Failure(f"nothing heard matches {pattern!r}; heard {heard!r}")


class Pupil:
    """Presses real keys, listens to Orca and keeps count of the attempts left."""

    def __init__(self, session, answers, screenshots):
        self.session = session
        self.speech = session.speech
        self.answers = answers
        self.screenshots = screenshots
        self.attempts_left = 5
        self.reported = set()  # the kinds of screen whose arrival has been printed
        # When the screen on show was brought, and where in all that was said it began.
        self.screen_since = time.monotonic()
        self.screen_said = len(self.speech.said)
        self.answered_said = None  # where the last verdict's press began
        self.announcement = None  # a question's arrival to check at the next press
        self.read_words = set()  # the kinds of screen whose box was read by words
        self.chart_heard = -DESCRIPTION_KEPT  # when the chart's description was last heard

    def listen_first(self):
        """Before a key: the pause after a screen came, and a look back at its arrival."""
        time.sleep(max(0.0, self.screen_since + ARRIVAL_PAUSE - time.monotonic()))
        self.focus_not_after_announcement()

    def press(self, keys, wanted, brings_screen=False):
        """Presses keys; returns all heard once something containing wanted has been said."""
        self.listen_first()
        self.speech.mark()
        began = len(self.speech.said)
        self.session.keys(*keys.split())
        if brings_screen:
            self.screen_since, self.screen_said = time.monotonic(), began
        return self.speech.wait_for(wanted)

    def heard_once(self, pattern, what, since=None):
        """Failure unless what (utterances matching pattern) was said exactly once since the
        screen on show was brought, or since the index given."""
        self.speech.mark()
        start = self.screen_said if since is None else since
        matching = [u for u in self.speech.said[start:] if re.search(pattern, u)]
        if len(matching) != 1:
            raise Failure(f"{what} said {len(matching)} times, want once: {matching!r}")

    def snap(self, name):
        if self.screenshots and not os.path.exists(os.path.join(self.screenshots, name)):
            self.session.screenshot(os.path.join(self.screenshots, name))

    # --- what each screen says on arrival --------------------------------------------------

    def hear_start(self):
        heard = self.speech.wait_for(re.compile(f"Розпочати тест {BUTTON}"))
        said(heard, START)
        print("Start:", heard)
        self.heard_once(START, "the start screen's text")
        heard = self.press("Return", SCREEN_UP, brings_screen=True)
        self.check_block(heard, 1)
        return self.press("space", SCREEN_UP, brings_screen=True)

    def check_block(self, heard, block):
        attempts = ("" if block == 1 else
                    f" У Вас залишилось  {self.attempts_left} "
                    f"{attempts_word(self.attempts_left, 'спроба')}")
        # The two labels are read one after the other, a blank between them.
        arrival = "^" + re.escape(f"ORVEL TEST dialog {BLOCK_TITLES[block]}{attempts}") + r"\.?$"
        said(heard, arrival)
        said(heard, rf"^Продовжити  тест {BUTTON}\.?$")
        self.heard_once(arrival, f"block {block}'s title")
        print(f"block {block}:", heard)

    def arrive(self, heard):
        """Checks a question screen's arrival: the question and the attempts left as an
        announcement, and the focused control presented before it, if at all (Orca, getting to a
        caret event late, may take the control for focused already), not after: that would cut
        the announcement short. Returns the question and all heard."""
        found = said(heard, ARRIVAL)
        at = heard.index(found.group(0))
        if not found.group(1) and heard[at - 1:at] != [ANNOUNCEMENT_ROLE]:
            raise Failure(f"the arrival {found.group(0)!r} was not told as an announcement; "
                          f"heard {heard!r}")
        question, left = found.group(2), int(found.group(3))
        if left != self.attempts_left:
            raise Failure(f"heard {left} attempts left, want {self.attempts_left}")
        kind = screen_kind(question)
        focused = QUESTION_BOX if kind == "choice" else ANSWER_BOX
        before = heard[:at]

        def reads_question_start(utterance):
            line = utterance.rstrip(".")
            return len(line) > 3 and question.startswith(line)

        # The focused question box reads its first line on screen: the start of the question.
        if kind == "choice" and any(focused in utterance for utterance in before) \
                and not any(reads_question_start(utterance) for utterance in before):
            raise Failure(f"the question box did not read the start of {question!r}; "
                          f"heard {heard!r}")
        self.announcement = (self.screen_said, found.group(0), focused)
        if kind not in self.reported:
            self.reported.add(kind)
            print(f"arrival ({kind}):", heard)
        return question, heard

    def focus_not_after_announcement(self):
        """Failure when the focused control was presented after the arrival's announcement."""
        if self.announcement is None:
            return
        start, announcement, focused = self.announcement
        self.announcement = None
        self.speech.mark()
        said = self.speech.said[start:]
        late = [u for u in said[said.index(announcement) + 1:] if focused in u]
        if late:
            raise Failure(f"{late!r} heard after the arrival {announcement!r}, which it cuts short")

    # --- answering ------------------------------------------------------------------------

    def answer(self, question, right, then=VERDICT):
        """Answers the question on screen, right or wrong, and returns all heard after Enter
        once then has been said."""
        kind = screen_kind(question)
        if kind == "choice":
            self.read_by_words(kind, None)
            self.tick_boxes(question, right)
        else:
            value = numeric_answer(question) if kind == "number" else self.read_chart()
            typed = str(value if right else value + 1)
            self.listen_first()
            self.speech.mark()
            self.session.type_text(typed)
            self.speech.wait_for(typed[-1])
            self.read_by_words(kind, typed)
        self.snap(f"{kind}_answered.png")
        self.heard_once(ATTEMPTS_LEFT, f"the arrival of {question!r}")
        self.answered_said = len(self.speech.said)
        heard = self.press("Return", then, brings_screen=then is not VERDICT)
        if then is VERDICT:
            verdict = said(heard, VERDICT).group(1)
            if verdict != ("Правильно" if right else "Помилка"):
                raise Failure(f"heard the verdict {verdict!r} on a {'right' if right else 'wrong'}"
                              f" answer to {question!r}")
        if not right:
            self.attempts_left -= 1
        print(f'{"right" if right else "wrong"} ({kind}): {question!r} -> {heard[-1]!r}')
        return heard

    def read_by_words(self, kind, word):
        """Ctrl+Left, then Ctrl+Right, in the focused box, once a kind of screen, as a pupil
        reads a text by words: in the answer box each says the word at the caret; the question
        box keeps its caret where it is and echoes the keys alone. The verdict after them shows
        that the program still answers."""
        if kind in self.read_words:
            return
        self.read_words.add(kind)
        for keys in ("ctrl+Left", "ctrl+Right"):
            heard = self.press(keys, re.compile(rf"^{re.escape(word)}\b") if word
                               else "control")
            print(f"{keys} in the {'answer' if word else 'question'} box: {heard!r}")

    def tick_boxes(self, question, right):
        """Tabs through the option boxes, hearing each, and ticks the right ones with Space;
        a wrong answer gets the first box wrong. Ends on the none box, the last one."""
        entry = next((e for e in self.answers if question in e["questions"]), None)
        if entry is None:
            raise Failure(f"the spoken question {question!r} is not in the script")
        first = True
        while True:
            box = said(self.press("Tab", BOX), BOX)
            name = box.group(1)
            if box.group(2) == "checked":
                raise Failure(f'box "{name}" is checked on arrival')
            if name == NONE_OPTION:
                return
            if name not in entry["options"]:
                raise Failure(f'box "{name}" is no option of {question!r}')
            if entry["options"][name] != (first and not right):
                self.press("space", "checked")
            first = False

    def read_chart(self):
        """Tabs to the chart, hears where its red line ends and Tabs round to the answer box."""
        time.sleep(max(0.0, self.chart_heard + DESCRIPTION_KEPT - time.monotonic()))
        for _ in range(5):
            heard = self.press("Tab", FOCUS)
            if any("графік руху" in utterance for utterance in heard):
                heard = self.speech.wait_for(CHART)
                self.chart_heard = time.monotonic()
                print("chart:", heard)
                seconds, metres = map(int, said(heard, CHART).groups())
                break
        else:
            raise Failure("Tab did not reach the chart")
        for _ in range(5):
            if any(utterance.startswith(ANSWER_BOX) for utterance in self.press("Tab", FOCUS)):
                return metres // seconds
        raise Failure("Tab did not come round to the answer box")

    def go_on(self):
        """From a verdict to the next screen: Tab to "Далі", Space."""
        for _ in range(6):
            if any(re.search(f"Далі {BUTTON}", utterance)
                   for utterance in self.press("Tab", FOCUS)):
                self.heard_once(VERDICT, "the verdict", since=self.answered_said)
                return self.press("space", SCREEN_UP, brings_screen=True)
        raise Failure('Tab did not reach "Далі"')

    def finish(self):
        """Enter on the final screen, whose default button "Закінчити  тест" ends the test."""
        self.listen_first()
        self.session.program_may_end = True
        self.session.keys("Return")


def fail_walk(pupil):
    """The first question answered wrong five times: four verdicts, each followed by the same
    question asked again, and on the fifth mistake the final screen."""
    heard = pupil.hear_start()
    for mistake in range(1, 6):
        question, heard = pupil.arrive(heard)
        if mistake < 5:
            pupil.answer(question, right=False)
            heard = pupil.go_on()
    final = pupil.answer(question, right=False, then=re.compile(f"Закінчити  тест {BUTTON}"))
    said(final, FINAL_FAILED)
    pupil.heard_once(FINAL_FAILED, "the final screen's verdict")
    print("Stp (failed):", final)


def pass_walk(pupil):
    """The whole test, with one mistake each on a text choice, a picture choice, a problem and
    the graph, each followed by the same question asked again."""
    heard = pupil.hear_start()
    mistakes = {"text": 1, "picture": 1, "number": 1, "graph": 1}
    blocks = [1]
    while not any("Поздоровляємо" in utterance for utterance in heard):
        block = next((b for b, title in BLOCK_TITLES.items()
                      if any(title in utterance for utterance in heard)), None)
        if block:
            pupil.check_block(heard, block)
            blocks.append(block)
            heard = pupil.press("space", SCREEN_UP, brings_screen=True)
            continue
        question, heard = pupil.arrive(heard)
        kind = screen_kind(question)
        pictures = next(e for e in pupil.answers if question in e["questions"]) \
            if kind == "choice" else None
        group = kind if kind != "choice" else (
            "picture" if pictures["position"] in (130, 140, 270, 280, 290) else "text")
        right = mistakes[group] == 0
        mistakes[group] = max(0, mistakes[group] - 1)
        pupil.snap(f"{group}_arrival.png")
        pupil.answer(question, right)
        heard = pupil.go_on()
    used = 5 - pupil.attempts_left + 1
    # The three labels, a blank between them; the closing line begins with a blank itself.
    final = "^" + re.escape("ORVEL TEST dialog Поздоровляємо, Ви пройти тест.. "
                            f"Ви використали  {used} {attempts_word(used, 'спробу')}  "
                            "Повідомте результат учителю.") + "$"
    said(heard, final)
    said(heard, rf"^Закінчити  тест {BUTTON}\.?$")
    pupil.heard_once(final, "the final screen's verdict")
    if blocks != [1, 2, 3] or any(mistakes.values()):
        raise Failure(f"the walk saw blocks {blocks}; mistakes left to make: {mistakes}")
    print("Stp (passed):", heard)


def take_test(session, program, walk, answers, screenshots):
    process = session.start_program([program])
    pupil = Pupil(session, answers, screenshots)
    walk(pupil)
    pupil.finish()
    status = process.ended(60, 'Enter on "Закінчити  тест"')
    if status != 0:
        raise Failure(f"the program ended with status {status}")


def main():
    screen_reader_session.skip_unless_available()
    program, answers_tool = sys.argv[1], sys.argv[2]
    screenshots = sys.argv[3] if len(sys.argv) > 3 else None
    answers = json.loads(subprocess.run([answers_tool], check=True, capture_output=True,
                                        text=True).stdout)
    began = time.monotonic()
    with screen_reader_session.session_in_new_folder("orvel-screen-reader-") as session:
        session.start()
        print(f"session up at {time.monotonic() - began:.0f} s")
        take_test(session, program, fail_walk, answers, screenshots)
        print(f"fail walk done at {time.monotonic() - began:.0f} s")
        take_test(session, program, pass_walk, answers, screenshots)
        print(f"pass walk done at {time.monotonic() - began:.0f} s")
        session.restart_orca("busy-orca", screen_reader_session.BUSY_ORCA)
        take_test(session, program, fail_walk, answers, None)
        print(f"fail walk under an Orca that follows no window done at "
              f"{time.monotonic() - began:.0f} s")


if __name__ == "__main__":
    x_session.run_test(main)
