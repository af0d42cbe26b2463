#pragma once

#include <QApplication>
#include <QSize>
#include <QTranslator>

#include <array>
#include <memory>

namespace application_start_detail {

// The command line the toolkit is handed: the program's name alone. A base of Application, so
// that it is made before, and outlives, the QApplication that keeps referring to it.
struct ProgramNameOnly
{
    explicit ProgramNameOnly(char *programName) : values{programName, nullptr} {}

    int count = 1;
    std::array<char *, 2> values;
};

} // namespace application_start_detail

// The toolkit's application object. The program takes no command line, so none of the
// toolkit's own options (-stylesheet, -reverse, -platform, ...) reach it from the user; its
// environment variables (QT_QPA_PLATFORM, QT_SCALE_FACTOR, ...) still do. Qt's own texts, such
// as the context menus of text boxes, are Ukrainian whatever the locale.
class Application : private application_start_detail::ProgramNameOnly, public QApplication
{
public:
    explicit Application(char *programName);

private:
    QTranslator toolkitTexts;
};

// Readies the process for the toolkit, then makes the application object. The toolkit finds
// an existing session bus but never starts one, and makes no runtime folder. It uses an X
// display wherever there is one, Xwayland's included, and Wayland where that is alone; its
// scale keeps a window of windowSize (at scale 1) and its frame wholly on each monitor.
// Returns null, after one line on standard error, when no window can be opened; a lost display
// later ends the program with one line too, and status 1.
std::unique_ptr<Application> startApplication(char *programName, QSize windowSize);
