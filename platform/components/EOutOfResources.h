#pragma once

#include <stdexcept>

// The system refused a resource it keeps a limited number of (timers, handles).
class EOutOfResources : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};
