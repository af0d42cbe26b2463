#include "platform/access/announcement_bridge.h"

// AT-SPI speaks the carrier's notification role as it is shown: nothing more to do.
void passOnAnnouncement(QWidget *, const QString &) {}
