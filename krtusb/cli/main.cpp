#include "Commands.h"
#include "ProgramTranslations.h"

#include <QCoreApplication>
#include <iostream>

int main(int argc, char **argv)
{
    // For the translations only: the tool runs no event loop.
    QCoreApplication app(argc, argv);
    ProgramTranslations::install(QStringLiteral("krtusb"));
    return krtusb::Commands(std::cout, std::cerr).run({argv + 1, argv + argc});
}
