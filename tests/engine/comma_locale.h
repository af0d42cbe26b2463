#pragma once

#include <QLocale>

#include <clocale>
#include <initializer_list>
#include <string>

// Switches Qt's default locale to Ukrainian, whose decimal separator is ",", and the C locale
// to the first installed one with a comma; restores both when it goes.
class CommaLocale
{
public:
    CommaLocale()
    {
        QLocale::setDefault(QLocale(QLocale::Ukrainian, QLocale::Ukraine));
        for (const char *name : {"uk_UA.UTF-8", "de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
            if (std::setlocale(LC_ALL, name))
                break;
        }
    }
    ~CommaLocale()
    {
        std::setlocale(LC_ALL, previousC.c_str());
        QLocale::setDefault(previousQt);
    }
    CommaLocale(const CommaLocale &) = delete;
    CommaLocale &operator=(const CommaLocale &) = delete;

    // Not every machine has a comma locale installed for the C library.
    static bool cLibraryUsesComma() { return *std::localeconv()->decimal_point == ','; }

private:
    QLocale previousQt;
    std::string previousC = std::setlocale(LC_ALL, nullptr);
};
