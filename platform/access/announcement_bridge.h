#pragma once

class QString;
class QWidget;

// What the platform's accessibility bridge needs, beyond the announcement's carrier of
// screen_reader.cpp, to pass an announcement in window on to a screen reader.
void passOnAnnouncement(QWidget *window, const QString &announcement);
