/*
 * Implements the tool's error types and its translated texts: phrase() translates a text as it
 * stands, message() also fills in its placeholders.
 */
#include "CliError.h"

#include <QCoreApplication>

namespace krtusb {

CliError::CliError(const std::string &message) : std::runtime_error(message) { }

Refusal::Refusal(const std::string &message) : std::runtime_error(message) { }

std::string phrase(std::string_view source)
{
    if (source.empty())
        return {};
    return QCoreApplication::translate("krtusb", std::string(source).c_str()).toStdString();
}

std::string message(const char *source, std::initializer_list<std::string> words)
{
    const QString text = QCoreApplication::translate("krtusb", source);
    QString out;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // One digit is read, so %1 to %9 can be filled. A number without a matching word stays in
        // the text: given one word, "%2" is copied unchanged.
        const int n = i + 1 < text.size() ? text[i + 1].digitValue() : -1;
        if (text[i] == u'%' && n >= 1 && std::size_t(n) <= words.size()) {
            out += QString::fromStdString(words.begin()[n - 1]);
            ++i;
        } else {
            out += text[i];
        }
    }
    return out.toStdString();
}

} // namespace krtusb
