#pragma once

#include <QString>
#include <exception>

namespace ErrorBox {

// Shows the error's text in an error box at once. For the moments when the
// application's queued error display cannot run: before the message loop
// starts for good and after it has ended.
void show(const std::exception &error);

// The same for news that is no error, such as where a file was kept.
void showNotice(const QString &text);

} // namespace ErrorBox
