#pragma once

#include <QString>

namespace examora
{

enum class MessageIcon { None, Information, Critical };
enum class MessageButtons { Ok, YesNo };
enum class MessageAnswer { Ok, Yes, No };

// Modal message boxes. Every box the program shows goes through here, so tests can answer it.
class Prompt
{
public:
    virtual ~Prompt() = default;
    virtual MessageAnswer show(const QString& text, const QString& caption, MessageIcon icon,
                               MessageButtons buttons) = 0;
};

} // namespace examora
