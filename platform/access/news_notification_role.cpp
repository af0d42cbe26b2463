#include "platform/access/news_bridge.h"

// AT-SPI speaks the carrier's notification role as it is shown: nothing more to do.
void passOnNews(QWidget *, const QString &) {}
