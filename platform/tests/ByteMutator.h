#pragma once

#include <QByteArray>
#include <QRandomGenerator>

// Damages a valid input at random places for robustness tests: odd rounds
// with characters that mean something to the format, even rounds with any
// byte; every third round also cuts the input short.
class ByteMutator
{
public:
    static QByteArray mutate(QByteArray input, const QByteArray &meaningfulCharacters, int round,
                             QRandomGenerator &random)
    {
        constexpr int changes = 40;
        for (int i = 0; i < changes; ++i) {
            const qsizetype at = random.bounded(input.size());
            input[at] = round % 2 ? meaningfulCharacters.at(random.bounded(meaningfulCharacters.size()))
                                  : static_cast<char>(random.bounded(256));
        }
        if (round % 3 == 0)
            input.truncate(random.bounded(input.size()));
        return input;
    }
};
