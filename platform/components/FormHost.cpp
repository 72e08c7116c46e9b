/*
 * Holds the current application object, set and cleared by its lifetime.
 */
#include "FormHost.h"

namespace {
FormHost *s_current = nullptr;
}

FormHost *FormHost::current() { return s_current; }

FormHost::FormHost() { s_current = this; }

FormHost::~FormHost() { s_current = nullptr; }
