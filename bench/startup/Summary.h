#pragma once

#include <map>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

// The samples of every program and figure, in the order they were taken,
// and their medians.
class Summary
{
public:
    void add(const std::string &program, const std::string &figure, std::optional<double> value);

    const std::vector<double> &samples(const std::string &program, const std::string &figure) const;
    std::optional<double> median(const std::string &program, const std::string &figure) const;
    // The median of the round-by-round ratios program / reference, over the
    // rounds in which both have a sample.
    std::optional<double> pairedRatio(const std::string &program, const std::string &reference,
                                      const std::string &figure) const;

    // One row per program and figure: runs, minimum, median, maximum.
    void writeDetails(std::ostream &out) const;

    static std::optional<double> medianOf(std::vector<double> values);

private:
    // Samples by program, then figure; a missing sample is kept as empty so
    // that rounds stay aligned.
    std::map<std::string, std::map<std::string, std::vector<std::optional<double>>>> m_rounds;
    std::map<std::string, std::map<std::string, std::vector<double>>> m_samples;
};
