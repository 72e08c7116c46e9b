/*
 * Registers a do-nothing handler under each of three fixed names.
 */
#include "TFuzzForm.h"

TFuzzForm::TFuzzForm()
{
    for (const QString &name : {QStringLiteral("FormCreate"), QStringLiteral("ButtonClick"), QStringLiteral("Timer1Timer")})
        RegisterHandler(name, [](QObject *) {});
}
