#pragma once

#include <QValidator>

// Keeps a line edit's text made of whole characters: a paste cut at the maximum length can
// leave the first half of a surrogate pair (an emoji) behind, and that half goes again.
class WholeCharacters : public QValidator
{
    Q_OBJECT

public:
    using QValidator::QValidator;

    State validate(QString &input, int &pos) const override;
};
