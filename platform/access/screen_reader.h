#pragma once

class QString;
class QWidget;

// What a screen reader is told beyond what the controls show: an announcement in a window,
// carried by an object with the notification role, which a screen reader speaks as soon as it is
// shown, whether or not it has followed the window's activation. The window looks the same. Each
// costs nothing while no assistive technology listens.

// Spoken at once.
void announceInWindow(QWidget *window, const QString &announcement);
// Spoken once window has arrived: shown, active and its focused control made known; at once
// if it has already. Any announcement before it is taken back; a later one or a withdrawal
// drops it.
void announceOnArrival(QWidget *window, const QString &announcement);
// Takes the announcement back, so that showing window again does not repeat it.
void withdrawAnnouncement(QWidget *window);

// Read as text, whatever widget shows at the moment a screen reader looks (a blinking line).
void nameForScreenReader(QWidget *widget, const QString &text);
