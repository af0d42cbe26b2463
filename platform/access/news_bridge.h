#pragma once

class QString;
class QWidget;

// What the platform's accessibility bridge needs, beyond the news carrier of screen_reader.cpp,
// to pass news in window on to a screen reader.
void passOnNews(QWidget *window, const QString &news);
