#pragma once

// The application object that widgets and text documents need, for the
// fuzz targets of readers that build them.
namespace FuzzSupport {

// Creates the application once, on the offscreen platform.
void ensureApplication();

} // namespace FuzzSupport
