#pragma once

// Makes the platform's own controls and components known to the form reader.
namespace StandardClasses {
void registerAll();
}
