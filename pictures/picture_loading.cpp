/*
 * Turns a picture id given as text into the path of an embedded PNG, its pixmap or a Ukrainian
 * description. The lookups share one id check, so an id refused by it gives an empty string or a
 * null pixmap throughout.
 */
#include "pictures/picture_loading.h"

#include <array>
#include <optional>

namespace {

constexpr int firstId = 101;
constexpr int lastId = 119;

// Only the canonical decimal form counts: toInt() alone would also take " 101" or "+101".
std::optional<int> knownId(const QString &pictureId)
{
    bool ok = false;
    const int id = pictureId.toInt(&ok);
    // "0101" parses to 101 and is in range, but 101 prints back as "101", so the text differs and
    // is refused.
    if (!ok || id < firstId || id > lastId || QString::number(id) != pictureId) {
        return std::nullopt;
    }
    return id;
}

} // namespace

QString picturePath(const QString &pictureId)
{
    const std::optional<int> id = knownId(pictureId);
    return id ? QStringLiteral(":/pictures/%1.png").arg(*id) : QString();
}

QPixmap loadPicture(const QString &pictureId)
{
    const QString path = picturePath(pictureId);
    return path.isEmpty() ? QPixmap() : QPixmap(path);
}

QString pictureDescription(const QString &pictureId)
{
    // Entries must stay in id order, because the position is the id minus firstId: "104" reads
    // index 3. The size follows from the id range, 119 - 101 + 1 = 19.
    static const std::array<const char *, lastId - firstId + 1> descriptions{
        "літера v",          // 101
        "літера l",          // 102
        "грецька літера пі", // 103
        "літера m",          // 104
        "літера t",          // 105
        "літера m",          // 106
        "l = v / t",         // 107
        "l = t / v",         // 108
        "l = v t",           // 109
        "l = v / t",         // 110
        "l = t / v",         // 111
        "l = v t",           // 112
        "l = v t",           // 113
        "t = l / v",         // 114
        "t = v / l",         // 115
        "t = v l",           // 116
        "v = l / t",         // 117
        "v = l t",           // 118
        "v = t / l",         // 119
    };
    const std::optional<int> id = knownId(pictureId);
    return id ? QString::fromUtf8(descriptions[*id - firstId]) : QString();
}
