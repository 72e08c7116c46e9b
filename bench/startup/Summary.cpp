/*
 * Gathers figures from repeated runs and reduces them to medians, ratios and a Markdown table.
 * add() keeps values in two forms: by round with the gaps left in, for pairedRatio(), and without
 * gaps for the medians and the table. Rounds are matched by position alone, so a run without a
 * value must still be added, as an empty one, or later rounds would be paired wrongly.
 */
#include "Summary.h"

#include <algorithm>
#include <cstdio>

void Summary::add(const std::string &program, const std::string &figure, std::optional<double> value)
{
    m_rounds[program][figure].push_back(value);
    if (value)
        m_samples[program][figure].push_back(*value);
}

const std::vector<double> &Summary::samples(const std::string &program, const std::string &figure) const
{
    // Static, because the function returns a reference that must outlive the call.
    static const std::vector<double> none;
    const auto p = m_samples.find(program);
    if (p == m_samples.end())
        return none;
    const auto f = p->second.find(figure);
    return f == p->second.end() ? none : f->second;
}

std::optional<double> Summary::medianOf(std::vector<double> values)
{
    // The vector is a copy, so sorting leaves the caller's order alone. An even count averages the
    // middle two: 1, 2, 4, 10 give 3.
    if (values.empty())
        return std::nullopt;
    std::sort(values.begin(), values.end());
    const size_t mid = values.size() / 2;
    return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2.0;
}

std::optional<double> Summary::median(const std::string &program, const std::string &figure) const
{
    return medianOf(samples(program, figure));
}

std::optional<double> Summary::pairedRatio(const std::string &program, const std::string &reference,
                                           const std::string &figure) const
{
    const auto p = m_rounds.find(program);
    const auto r = m_rounds.find(reference);
    if (p == m_rounds.end() || r == m_rounds.end() || !p->second.count(figure) || !r->second.count(figure))
        return std::nullopt;
    const auto &ours = p->second.at(figure);
    const auto &theirs = r->second.at(figure);
    std::vector<double> ratios;
    // A round counts only if both sides have a value and the divisor is above zero. Ours 10, none,
    // 30 against 5, 5, 10 leaves the ratios 2 and 3, so the result is 2.5.
    for (size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i)
        if (ours[i] && theirs[i] && *theirs[i] > 0)
            ratios.push_back(*ours[i] / *theirs[i]);
    return medianOf(ratios);
}

void Summary::writeDetails(std::ostream &out) const
{
    out << "| program | figure | runs | min | median | max |\n|---|---|---|---|---|---|\n";
    char line[256];
    for (const auto &[program, figures] : m_samples)
        for (const auto &[figure, values] : figures) {
            if (values.empty())
                continue;
            const auto [low, high] = std::minmax_element(values.begin(), values.end());
            std::snprintf(line, sizeof line, "| %s | %s | %zu | %.3f | %.3f | %.3f |\n", program.c_str(),
                          figure.c_str(), values.size(), *low, *medianOf(values), *high);
            out << line;
        }
}
