#pragma once

// A display platform that cannot start (no display, no framebuffer, no GPU)
// ends the program with a message naming the platform and exit status 1,
// instead of the abort Qt's fatal message brings.
class PlatformStart
{
public:
    // Right before the application object is made; returns argc for the
    // application's constructor, so that it can be called in its
    // initialiser.
    static int &guard(int &argc);

    // Right after: ends the guard, and refuses a platform with no screen
    // (a window could not be made on it).
    static void confirm();
};
