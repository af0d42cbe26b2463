#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Layout is given in twips; on screen 15 twips make one logical pixel (96 dpi).
constexpr int twipsPerPixel = 15;

constexpr int twips(int value)
{
    // Round half away from zero, so 7095 twips give 473 pixels and 1700 give 113.
    return value >= 0 ? (value + twipsPerPixel / 2) / twipsPerPixel
                      : -((-value + twipsPerPixel / 2) / twipsPerPixel);
}

constexpr QPoint twipsPoint(int left, int top)
{
    return {twips(left), twips(top)};
}

constexpr QSize twipsSize(int width, int height)
{
    return {twips(width), twips(height)};
}

constexpr QRect twipsRect(int left, int top, int width, int height)
{
    return {twipsPoint(left, top), twipsSize(width, height)};
}
