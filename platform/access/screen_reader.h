#pragma once

class QString;
class QWidget;

// What a screen reader is told beyond what the controls show. Each costs nothing while no
// assistive technology listens.

// Spoken with widget; for a window, after its caption when the window becomes active.
void describeForScreenReader(QWidget *widget, const QString &text);

// Spoken at once, as news in window (it has the notification role, which a screen reader
// speaks unasked); the window looks the same.
void announceInWindow(QWidget *window, const QString &news);
// Takes the news back, so that showing window again does not repeat it.
void withdrawAnnouncement(QWidget *window);
