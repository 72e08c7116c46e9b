#pragma once

#include "VirtualBoard.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace krtusb {

class Arguments;

// The commands of the krtusb tool. Reads and writes of outputs go through
// the device calls as a program would make them; maintenance uses the
// virtual board directly.
class Commands
{
public:
    Commands(std::ostream &out, std::ostream &err);

    // Runs the command line (without the program name); returns the exit status.
    int run(const std::vector<std::string> &words);

    static std::string usage();

private:
    int dispatch(const std::string &command, Arguments &arguments);
    void list(Arguments &arguments);
    void read(Arguments &arguments);
    void write(Arguments &arguments);
    void setInput(Arguments &arguments);
    void plug(Arguments &arguments);
    void unplug(Arguments &arguments);
    void fault(Arguments &arguments);
    void loopback(Arguments &arguments);
    int watch(Arguments &arguments);
    void reset(Arguments &arguments);
    void paths(Arguments &arguments);

    // Flushes the output; says so on the error stream when it failed.
    bool outputWritten();

    // Turns a failed device call into an error with the fullest message available.
    void check(uint32_t status, int32_t device, const char *operation);

    std::ostream &m_out;
    std::ostream &m_err;
    VirtualBoard m_board;
};

} // namespace krtusb
