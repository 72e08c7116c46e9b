#pragma once

#include <QImage>

// The polarity mark printed on power adapters, black on white: the sleeve
// ("C") joined to GND on the left, the centre pin joined to +9V on the right.
class PolarityPicture
{
public:
    static QImage render();
};
