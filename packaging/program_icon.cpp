#include "packaging/program_icon.h"

QIcon programIcon()
{
    QIcon icon;
    for (const int side : {16, 32})
        icon.addFile(QStringLiteral(":/icons/orvel-test-%1.png").arg(side), QSize(side, side));
    return icon;
}
