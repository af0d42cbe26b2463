// Qt's own texts are Ukrainian in the program's application object, whatever the locale: the
// context menu of every text box on every screen, the answer boxes and the question boxes.
#include "engine/module1.h"
#include "platform/desktop/application_start.h"
#include "screens/screen_set.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTest>

#include <memory>

namespace {

// Compared entry by entry, so the order and the "&" marking each access key count as well as the
// words.
const QStringList editableMenu{
    QStringLiteral("&Повернути"),   QStringLiteral("П&овторити"), QStringLiteral("Ви&різати"),
    QStringLiteral("&Копіювати"),   QStringLiteral("&Вставити"),  QStringLiteral("Видалити"),
    QStringLiteral("Виділити все"),
};
const QStringList readOnlyMenu{QStringLiteral("&Копіювати"), QStringLiteral("Виділити все")};

// The captions of a menu's entries, without the shortcut Qt appends after a tab.
QStringList captions(const QMenu &menu)
{
    QStringList texts;
    for (const QAction *action : menu.actions()) {
        // Separators have no caption to compare. "&Копіювати", a tab and "Ctrl+C" give
        // "&Копіювати".
        if (!action->isSeparator())
            texts << action->text().section(u'\t', 0, 0);
    }
    return texts;
}

// Qt creates the menu anew and leaves it to the caller to delete, hence the unique_ptr. A widget
// that is neither kind of text box gives null.
std::unique_ptr<QMenu> contextMenu(QWidget *box)
{
    if (auto *line = qobject_cast<QLineEdit *>(box))
        return std::unique_ptr<QMenu>(line->createStandardContextMenu());
    if (auto *text = qobject_cast<QPlainTextEdit *>(box))
        return std::unique_ptr<QMenu>(text->createStandardContextMenu());
    return nullptr;
}

// The box must be a line edit or a plain text edit, as the second cast is not checked. The data
// method skips other widgets before calling this.
bool isReadOnly(const QWidget *box)
{
    if (const auto *line = qobject_cast<const QLineEdit *>(box))
        return line->isReadOnly();
    return qobject_cast<const QPlainTextEdit *>(box)->isReadOnly();
}

} // namespace

class TestToolkitTexts : public QObject
{
    Q_OBJECT

private slots:
    void contextMenusAreUkrainian_data();
    void contextMenusAreUkrainian();

private:
    // Declared before the screens, which are built on it and must be destroyed first.
    Module1::Run run;
    ScreenSet screens{run};
};

void TestToolkitTexts::contextMenusAreUkrainian_data()
{
    QTest::addColumn<QWidget *>("box");
    QTest::addColumn<QStringList>("want");
    const std::array<QWidget *, 8> all{&screens.start(),   &screens.st(),     &screens.var1(),
                                       &screens.var2(),    &screens.var2gr(), &screens.var1gr(),
                                       &screens.var1gr1(), &screens.stp()};
    int answerBoxes = 0;
    int questionBoxes = 0;
    for (QWidget *screen : all) {
        // The search takes in nested children too. The rows keep plain pointers, which stay valid
        // because the screens live as long as the test object.
        for (QWidget *box : screen->findChildren<QWidget *>()) {
            if (!qobject_cast<QLineEdit *>(box) && !qobject_cast<QPlainTextEdit *>(box))
                continue;
            const bool readOnly = isReadOnly(box);
            (readOnly ? questionBoxes : answerBoxes) += 1;
            const QString row = screen->objectName() + u' ' + box->objectName();
            QTest::newRow(qPrintable(row)) << box << (readOnly ? readOnlyMenu : editableMenu);
        }
    }
    // Both numeric screens have an answer box; every question screen has a question box.
    QCOMPARE(answerBoxes, 2);
    // A box that was not found would only mean one row fewer and go unnoticed, so the counts are
    // pinned.
    QCOMPARE(questionBoxes, 5);
}

void TestToolkitTexts::contextMenusAreUkrainian()
{
    QFETCH(QWidget *, box);
    QFETCH(QStringList, want);
    const std::unique_ptr<QMenu> menu = contextMenu(box);
    QVERIFY(menu);
    QCOMPARE(captions(*menu), want);
}

int main(int argc, char *argv[])
{
    // Takes the place of QTEST_MAIN, which would create a plain QApplication instead of the
    // program's own. It must come before the test object, whose members are widgets.
    Application application(argv[0]);
    TestToolkitTexts test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_toolkit_texts.moc"
