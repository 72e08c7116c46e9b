#pragma once

// The exit statuses of every program of the project, as their manual pages
// list them: a script can tell a wrong command line from a refusal or a
// failure whichever program it ran.
enum ExitStatus : int {
    kExitOk = 0,
    kExitFailed = 1, // what was asked could not be done (a device call, a refusal, a window)
    kExitUsage = 2,  // the command line is wrong
    kExitConfig = 3, // a configuration file cannot be used
    kExitState = 4,  // the virtual board's state file cannot be used
    kExitOutput = 5, // the program's output could not be written
    // Plus the signal's number: a command cut short by SIGHUP (129), SIGINT
    // (130) or SIGTERM (143) after it put back what it had changed.
    kExitSignalBase = 128,
};
